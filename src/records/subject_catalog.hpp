#pragma once

// The fixed lists behind subjects: the colours new subjects take in turn, and the catalogue of
// usual subject names the subjects page offers.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace vorne::records {

// A new subject takes the colour at (the number of subjects held before it) modulo 16.
inline constexpr std::array<std::string_view, 16> kSubjectColours = {
    "#2a78d6", "#1baf7a", "#eda100", "#008300", "#4a3aa7", "#e34948", "#e87ba4", "#eb6834",
    "#184f95", "#127a53", "#8a6300", "#003d00", "#2e2470", "#a02b2a", "#a14e6d", "#a14a1c"};

// The colour of a subject added when `subjects_held` subjects exist.
inline constexpr std::string_view subject_colour(std::size_t subjects_held) {
  return kSubjectColours[subjects_held % kSubjectColours.size()];
}

// (name, short name) of the 23 usual subjects, in the order the interface lists them.
using CatalogEntry = std::pair<std::string_view, std::string_view>;
inline constexpr std::array<CatalogEntry, 23> kSubjectCatalog = {{
    {"Mathématiques", "MATH"},
    {"Français", "FR"},
    {"Anglais", "ANG"},
    {"Histoire-Géographie", "HG"},
    {"Sciences de la Vie et de la Terre", "SVT"},
    {"Physique-Chimie", "PC"},
    {"Philosophie", "PHILO"},
    {"Éducation Physique et Sportive", "EPS"},
    {"Éducation Civique et Morale", "ECM"},
    {"Arabe", "AR"},
    {"Espagnol", "ESP"},
    {"Allemand", "ALL"},
    {"Italien", "ITA"},
    {"Informatique / TIC", "INFO"},
    {"Sciences Économiques et Sociales", "SES"},
    {"Économie", "ECO"},
    {"Comptabilité", "COMPTA"},
    {"Gestion", "GEST"},
    {"Droit", "DROIT"},
    {"Technologie", "TECH"},
    {"Arts Plastiques", "ART"},
    {"Musique", "MUS"},
    {"Latin", "LAT"},
}};

}  // namespace vorne::records
