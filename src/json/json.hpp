#pragma once

// The JSON codec: text reader with exact failure texts and positions, writers, parsed values.

#include "json/error_text.hpp"
#include "json/number.hpp"
#include "json/result.hpp"
#include "json/text_reader.hpp"
#include "json/value.hpp"
#include "json/value_reader.hpp"
#include "json/writer.hpp"
