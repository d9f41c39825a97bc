/*
 * Instantiates the three answer records' templates in this one unit, matching the header's extern
 * declarations.
 */
#include "import/import_answers.hpp"

namespace vorne::model {

template struct CompiledRecord<import::ClassImportResult>;
template struct CompiledRecord<import::ClassImportReport>;
template struct CompiledRecord<import::BatchImportResult>;

}  // namespace vorne::model
