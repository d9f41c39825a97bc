#pragma once

// The school's identity: what kind of school it is, where it stands, which academy and
// inspection it answers to, who heads it, how to reach it and which school year the project
// covers. Texts are kept as given; an empty text means the value is not known.

#include <string>

#include "json/json.hpp"
#include "model/codec/record.hpp"

namespace vorne::model {

enum class SchoolType { Cem, Lycee, Mixte };

struct InstitutionInfo {
  SchoolType school_type = SchoolType::Cem;
  std::string address;
  std::string region;
  std::string academie;
  std::string ief;
  std::string director_name;
  std::string phone;
  std::string email;
  std::string school_year;  // "2026-2027"; also names the year's saved project
  friend bool operator==(const InstitutionInfo&, const InstitutionInfo&) = default;
};

// One field per line reads as the record's table.
// clang-format off
template <>
inline constexpr auto enum_of<SchoolType> =
    unit_enum<SchoolType>("SchoolType", "Cem", "Lycee", "Mixte");

template <>
inline constexpr auto record_of<InstitutionInfo> = record("InstitutionInfo",
    field("school_type", &InstitutionInfo::school_type, required),
    field("address", &InstitutionInfo::address, required),
    field("region", &InstitutionInfo::region, required),
    field("academie", &InstitutionInfo::academie, required),
    field("ief", &InstitutionInfo::ief, required),
    field("director_name", &InstitutionInfo::director_name, required),
    field("phone", &InstitutionInfo::phone, required),
    field("email", &InstitutionInfo::email, required),
    field("school_year", &InstitutionInfo::school_year, required));
// clang-format on

void write_institution_info(const InstitutionInfo& info, json::CompactWriter& out);
void write_institution_info_pretty(const InstitutionInfo& info, json::PrettyWriter& out);
Result<InstitutionInfo> read_institution_info(json::TextReader& reader);
Result<InstitutionInfo> read_institution_info_from_array(const json::Array& elements);
Result<InstitutionInfo> read_institution_info_from_object(const json::Object& members);

Result<SchoolType> read_school_type(json::TextReader& reader);
Result<SchoolType> read_school_type_value(const json::Value& value);

// Compiled once, in institution_info.cpp.
extern template struct CompiledRecord<InstitutionInfo>;

}  // namespace vorne::model
