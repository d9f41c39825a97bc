/*
 * Carries out the record pages' requests, most of them as a single edit_project call whose lambda
 * hands the arguments to the matching records function. Where a request can be refused, the lambda
 * checks first and returns the failed Status, which edit_project turns into the command's error
 * while the project stays as it was. Checks run inside the lambda so that they judge the same
 * project that the change is then applied to. Arguments are taken by value and moved into the
 * records call, so nothing may read them after that point. The subject catalogue is the exception:
 * it is built from a constant table, without the state.
 */
#include "commands/records/record_commands.hpp"

#include <utility>

#include "commands/project_edit.hpp"
#include "precheck/week_left_by_rule.hpp"
#include "records/records.hpp"
#include "state/school_years.hpp"

namespace vorne::commands {

ProjectAnswer set_institution_info(state::AppState* state, std::string name,
                                   model::InstitutionInfo info) {
  // The year names the file it is stored in when the user switches: one that cannot name a
  // file would make every switch fail.
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The school year is the one part of the identity checked here, and it is read before info is
    // moved away on the next line.
    if (Status checked = state::check_school_year(info.school_year); !checked.ok()) return checked;
    records::set_institution_info(project, std::move(name), std::move(info));
    return {};
  });
}

ProjectAnswer set_time_grid(state::AppState* state, model::TimeGrid grid) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The check looks at the grid alone, not at the project, so it says nothing about how existing
    // records fit the new grid.
    if (Status checked = records::check_time_grid(grid); !checked.ok()) return checked;
    records::set_time_grid(project, std::move(grid));
    return {};
  });
}

Result<json::Value> get_subject_catalog() {
  json::Array pairs;
  // Each entry becomes an array of two texts, the full name then the short one, in the table's
  // order. An entry ("A", "B") gives ["A", "B"], and the answer is an array of such pairs. The
  // interface therefore reads them by position: swapping the two would swap the names on its side.
  for (const auto& [name, short_name] : records::kSubjectCatalog) {
    pairs.emplace_back(json::Array{std::string(name), std::string(short_name)});
  }
  return json::Value(std::move(pairs));
}

ProjectAnswer add_teacher(state::AppState* state, std::string name, std::string short_name,
                          Texts subject_ids, OptionalText matricule,
                          std::optional<std::uint32_t> official_hours, Texts assigned_class_ids) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The check needs the project as well as the name, so it belongs inside the edit: done before
    // it, another command could change the project between the check and the addition.
    if (Status named = records::check_teacher_name(project, name); !named.ok()) return named;
    // The fields are named in the input's declaration order, as designated initializers require; a
    // field added to the struct must keep that order here and in update_teacher.
    records::add_teacher(project, {.name = std::move(name),
                                   .short_name = std::move(short_name),
                                   .subject_ids = std::move(subject_ids),
                                   .matricule = std::move(matricule),
                                   .official_hours = official_hours,
                                   .assigned_class_ids = std::move(assigned_class_ids)});
    return {};
  });
}

ProjectAnswer update_teacher(state::AppState* state, std::string id, std::string name,
                             std::string short_name, Texts subject_ids, OptionalText matricule,
                             std::optional<std::uint32_t> official_hours,
                             Texts assigned_class_ids) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The id goes along with the name, which lets the check tell the teacher being updated from
    // the others; saving a teacher without renaming them would otherwise meet their own name.
    if (Status named = records::check_teacher_name(project, name, id); !named.ok()) return named;
    // The id is passed without a move, since it only selects the record. Every other field is
    // sent, changed or not: an absent matricule or official_hours arrives as an empty optional,
    // not as an empty text or 0.
    records::update_teacher(project, id,
                            {.name = std::move(name),
                             .short_name = std::move(short_name),
                             .subject_ids = std::move(subject_ids),
                             .matricule = std::move(matricule),
                             .official_hours = official_hours,
                             .assigned_class_ids = std::move(assigned_class_ids)});
    return {};
  });
}

ProjectAnswer delete_teacher(state::AppState* state, std::string id) {
  return edit_project(*state,
                      [&](model::Institution& project) { records::delete_teacher(project, id); });
}

ProjectAnswer add_subject(state::AppState* state, std::string name, std::string short_name) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // Only the full name is checked here; the short name goes through as given.
    if (Status named = records::check_subject_name(project, name); !named.ok()) return named;
    records::add_subject(project, std::move(name), std::move(short_name));
    return {};
  });
}

ProjectAnswer update_subject(state::AppState* state, std::string id, std::string name,
                             std::string short_name) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // As for teachers, the id accompanies the name so that the subject's own entry can be told
    // apart.
    if (Status named = records::check_subject_name(project, name, id); !named.ok()) return named;
    records::update_subject(project, id, std::move(name), std::move(short_name));
    return {};
  });
}

ProjectAnswer set_subject_level_hours(state::AppState* state, std::string subject_id,
                                      std::string level_id, std::optional<std::uint32_t> hours) {
  return edit_project(*state, [&](model::Institution& project) {
    // An empty hours is handed on as it is and stays distinct from 0. Both ids are only read, so
    // they are not moved.
    records::set_subject_level_hours(project, subject_id, level_id, hours);
  });
}

ProjectAnswer delete_subject(state::AppState* state, std::string id) {
  // Unlike the other deletions here, this one can be refused, and the return is what carries the
  // refusal. Without it the lambda would return nothing, edit_project would take its void branch,
  // and a failed deletion would be answered as a success.
  return edit_project(
      *state, [&](model::Institution& project) { return records::delete_subject(project, id); });
}

ProjectAnswer add_room(state::AppState* state, std::string name, std::uint32_t capacity,
                       bool is_shared, OptionalText room_type, OptionalText main_class_id) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The name is the only field with a check in this command; the capacity, room type and main
    // class are passed on as received.
    if (Status named = records::check_room_name(project, name); !named.ok()) return named;
    records::add_room(project, {.name = std::move(name),
                                .capacity = capacity,
                                .is_shared = is_shared,
                                .room_type = std::move(room_type),
                                .main_class_id = std::move(main_class_id)});
    return {};
  });
}

ProjectAnswer update_room(state::AppState* state, std::string id, std::string name,
                          std::uint32_t capacity, bool is_shared, OptionalText room_type,
                          OptionalText main_class_id) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The id is given so that a room can keep its name while its capacity or type changes.
    if (Status named = records::check_room_name(project, name, id); !named.ok()) return named;
    records::update_room(project, id,
                         {.name = std::move(name),
                          .capacity = capacity,
                          .is_shared = is_shared,
                          .room_type = std::move(room_type),
                          .main_class_id = std::move(main_class_id)});
    return {};
  });
}

ProjectAnswer delete_room(state::AppState* state, std::string id) {
  return edit_project(*state,
                      [&](model::Institution& project) { records::delete_room(project, id); });
}

ProjectAnswer add_student_set(state::AppState* state, std::string name, OptionalText parent_id,
                              model::StudentSetLevel level, std::uint32_t student_count,
                              Texts member_class_ids) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // One name check serves all levels: neither the level nor the parent is passed to it, so it
    // cannot depend on them.
    if (Status named = records::check_student_set_name(project, name); !named.ok()) return named;
    records::add_student_set(project, {.name = std::move(name),
                                       .parent_id = std::move(parent_id),
                                       .level = level,
                                       .student_count = student_count,
                                       .member_class_ids = std::move(member_class_ids)});
    return {};
  });
}

ProjectAnswer update_student_set(state::AppState* state, std::string id, std::string name,
                                 OptionalText parent_id, model::StudentSetLevel level,
                                 std::uint32_t student_count, Texts member_class_ids) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // Here too the id lets the set being edited be told from the others. The check must stay above
    // the call that moves the name.
    if (Status named = records::check_student_set_name(project, name, id); !named.ok())
      return named;
    records::update_student_set(project, id,
                                {.name = std::move(name),
                                 .parent_id = std::move(parent_id),
                                 .level = level,
                                 .student_count = student_count,
                                 .member_class_ids = std::move(member_class_ids)});
    return {};
  });
}

ProjectAnswer delete_student_set(state::AppState* state, std::string id) {
  return edit_project(
      *state, [&](model::Institution& project) { records::delete_student_set(project, id); });
}

ProjectAnswer add_vacation(state::AppState* state, std::string name,
                           std::vector<model::TimeSlot> allowed_slots) {
  // Vacations have no name check, unlike teachers, subjects, rooms and student sets, so this
  // lambda returns nothing and has no refusal to report.
  return edit_project(*state, [&](model::Institution& project) {
    records::add_vacation(project, std::move(name), std::move(allowed_slots));
  });
}

ProjectAnswer update_vacation(state::AppState* state, std::string id, std::string name,
                              std::vector<model::TimeSlot> allowed_slots) {
  return edit_project(*state, [&](model::Institution& project) {
    // The slots received stand for the complete list, not for slots to add to the current one, so
    // the caller sends those it wants to keep as well.
    records::update_vacation(project, id, std::move(name), std::move(allowed_slots));
  });
}

ProjectAnswer delete_vacation(state::AppState* state, std::string id) {
  return edit_project(*state,
                      [&](model::Institution& project) { records::delete_vacation(project, id); });
}

ProjectAnswer set_student_set_vacation(state::AppState* state, std::string id,
                                       OptionalText vacation_id) {
  return edit_project(*state, [&](model::Institution& project) {
    // The id is that of the student set. An empty vacation_id is a legitimate value and is passed
    // on, not treated as a missing argument.
    records::set_student_set_vacation(project, id, std::move(vacation_id));
  });
}

ProjectAnswer add_activity(state::AppState* state, model::ActivityInput activity) {
  return edit_project(*state, [&](model::Institution& project) {
    // The input is moved whole, so a field added to ActivityInput reaches the records function
    // without any change to this command.
    records::add_activity(project, std::move(activity));
  });
}

ProjectAnswer update_activity(state::AppState* state, std::string id,
                              model::ActivityInput activity) {
  return edit_project(*state, [&](model::Institution& project) {
    // The id travels beside the input rather than inside it, and the same input type serves both
    // creation and update.
    records::update_activity(project, id, std::move(activity));
  });
}

ProjectAnswer delete_activity(state::AppState* state, std::string id) {
  return edit_project(*state,
                      [&](model::Institution& project) { records::delete_activity(project, id); });
}

ProjectAnswer add_constraint(state::AppState* state, model::Constraint constraint) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The result is empty when the rule is acceptable; otherwise it holds the reason, which
    // becomes the error shown for the command. The rule is weighed against the project as it
    // stands before the addition, and must not have been moved yet.
    if (auto emptied = precheck::week_emptied_by(project, constraint)) return Error{*emptied};
    records::add_constraint(project, std::move(constraint));
    return {};
  });
}

ProjectAnswer update_constraint(state::AppState* state, std::string id,
                                model::Constraint constraint) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // A changed rule goes through the same test as a new one, so an edit cannot slip in a rule
    // that an addition would refuse.
    if (auto emptied = precheck::week_emptied_by(project, constraint)) return Error{*emptied};
    records::update_constraint(project, id, std::move(constraint));
    return {};
  });
}

ProjectAnswer delete_constraint(state::AppState* state, std::string id) {
  return edit_project(
      *state, [&](model::Institution& project) { records::delete_constraint(project, id); });
}

}  // namespace vorne::commands
