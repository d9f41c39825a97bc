/*
 * Wraps each edit of the invigilation records in one edit_project call, whose callback gets the
 * project and passes the change to the matching function in records. New texts, sessions and
 * templates arrive by value and are moved into that call, while ids are passed on unmoved. The
 * callbacks capture by reference, so they rely on running before the command returns. Only the
 * commands that take sessions can refuse here: they check dates and start times first and return
 * the failing Status before records is reached.
 */
#include "commands/surveillance/surveillance_record_commands.hpp"

#include <utility>

#include "commands/project_edit.hpp"
#include "records/records.hpp"
#include "surveillance/exam_times.hpp"

namespace vorne::commands {

// The callback returns no Status, so this command has no refusal of its own: name and notes reach
// records as they came, even when empty.
ProjectAnswer add_evaluation_period(state::AppState* state, std::string name, std::string notes) {
  return edit_project(*state, [&](model::Institution& project) {
    records::add_evaluation_period(project, std::move(name), std::move(notes));
  });
}

ProjectAnswer update_evaluation_period(state::AppState* state, std::string id, std::string name,
                                       std::string notes) {
  return edit_project(*state, [&](model::Institution& project) {
    records::update_evaluation_period(project, id, std::move(name), std::move(notes));
  });
}

ProjectAnswer delete_evaluation_period(state::AppState* state, std::string id) {
  return edit_project(
      *state, [&](model::Institution& project) { records::delete_evaluation_period(project, id); });
}

// One session goes through the bulk command as a list of one, so both share the same time check
// and the same refusal.
ProjectAnswer add_surveillance_session(state::AppState* state, model::SurveillanceSession session) {
  return add_surveillance_sessions_bulk(state, {std::move(session)});
}

// A session is refused whole, with every other of its call, when its date or start time is
// malformed: nothing of it is stored.
ProjectAnswer add_surveillance_sessions_bulk(state::AppState* state,
                                             std::vector<model::SurveillanceSession> sessions) {
  // The return type is spelled out because `return {}` gives the compiler nothing to deduce it
  // from. The callbacks that cannot refuse leave it out and return nothing.
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The whole list is checked before any of it is added: with three sessions and a malformed
    // time in the second, the first is not added either. The check also has to precede the move
    // below, which gives the list away.
    if (Status times = surveillance::check_session_times(sessions); !times.ok()) return times;
    records::add_surveillance_sessions(project, std::move(sessions));
    return {};
  });
}

ProjectAnswer update_surveillance_session(state::AppState* state, std::string id,
                                          model::SurveillanceSession session) {
  return edit_project(*state, [&](model::Institution& project) -> Status {
    // The pointer and the count of one present the single session as a list, so an update meets
    // the same rule as an add. The session may be moved only after this check.
    if (Status times = surveillance::check_session_times({&session, 1}); !times.ok()) return times;
    records::update_surveillance_session(project, id, std::move(session));
    return {};
  });
}

ProjectAnswer delete_surveillance_session(state::AppState* state, std::string id) {
  return edit_project(*state, [&](model::Institution& project) {
    records::delete_surveillance_session(project, id);
  });
}

ProjectAnswer add_additional_staff(state::AppState* state, std::string name) {
  return edit_project(*state, [&](model::Institution& project) {
    records::add_additional_staff(project, std::move(name));
  });
}

ProjectAnswer update_additional_staff(state::AppState* state, std::string id, std::string name) {
  return edit_project(*state, [&](model::Institution& project) {
    records::update_additional_staff(project, id, std::move(name));
  });
}

ProjectAnswer delete_additional_staff(state::AppState* state, std::string id) {
  return edit_project(
      *state, [&](model::Institution& project) { records::delete_additional_staff(project, id); });
}

ProjectAnswer add_surveillance_discipline(state::AppState* state, std::string name) {
  return edit_project(*state, [&](model::Institution& project) {
    records::add_surveillance_discipline(project, std::move(name));
  });
}

ProjectAnswer update_surveillance_discipline(state::AppState* state, std::string id,
                                             std::string name) {
  return edit_project(*state, [&](model::Institution& project) {
    records::update_surveillance_discipline(project, id, std::move(name));
  });
}

ProjectAnswer delete_surveillance_discipline(state::AppState* state, std::string id) {
  return edit_project(*state, [&](model::Institution& project) {
    records::delete_surveillance_discipline(project, id);
  });
}

ProjectAnswer set_surveillance_settings(state::AppState* state,
                                        model::SurveillanceSettings settings) {
  return edit_project(*state, [&](model::Institution& project) {
    records::set_surveillance_settings(project, settings);
  });
}

ProjectAnswer set_surveillance_templates(state::AppState* state,
                                         std::vector<json::Value> templates) {
  // The templates stay plain JSON values: their content is neither read nor checked here, and the
  // list is handed over whole.
  return edit_project(*state, [&](model::Institution& project) {
    records::set_surveillance_templates(project, std::move(templates));
  });
}

ProjectAnswer add_surveillance_constraint(state::AppState* state,
                                          model::SurveillanceConstraintKind kind, bool is_hard) {
  return edit_project(*state, [&](model::Institution& project) {
    records::add_surveillance_constraint(project, std::move(kind), is_hard);
  });
}

ProjectAnswer delete_surveillance_constraint(state::AppState* state, std::string id) {
  return edit_project(*state, [&](model::Institution& project) {
    records::delete_surveillance_constraint(project, id);
  });
}

}  // namespace vorne::commands
