#pragma once

namespace vorne::bench {

// `vorne-bench school NAME [--seed N] [--out FILE] [--timetable]`: writes a synthetic school as a
// project file; with --timetable its planted timetable is the project's last generation.
int run_school_command(int argc, char** argv);

// `vorne-bench generate FILE|--school NAME [--seed N] [--attempts N] [--budget SECONDS]`: one
// full generation as the application runs it (200 attempts, a 60-second search budget); the last
// line printed reads `placed=P/T hard=H penalty=X seconds=S`.
int run_generate_command(int argc, char** argv);

// `vorne-bench edit [--school NAME] [--seed N]`: the free starts of every session and a swap
// preview onto an occupied start, on the school's planted timetable; the last line printed reads
// `free_slots_ms=X preview_swap_ms=Y sessions=S` (medians over the sessions).
int run_edit_command(int argc, char** argv);

// `vorne-bench exact FILE|--school NAME [--seconds N] [--solver PATH] [--seed N] [--report]`: one
// exact run as generate_exact makes it (warm start, problem file, the solver as a child process,
// the completion), with the time of each phase; the last line reads `placed=P/T hard=H penalty=X
// seconds=S`.
int run_exact_command(int argc, char** argv);

// `vorne-bench surveillance --school NAME [--seed N] | FILE --period ID [--out FILE]`: plans the
// exam period and asks for replacement suggestions as the commands do (median of 21 rounds);
// `--out` saves the planned project. The last line printed reads
// `sessions=S people=P seats=R filled=F missing=M ms=X`.
int run_surveillance_command(int argc, char** argv);
// `vorne-bench records [--school NAME] [--seed N]`: deletes, a course update and a grid change
// through the dispatcher on a furnished school, and the reconciliation alone; the last line
// printed reads `delete_teacher_ms=… delete_student_set_ms=… reconcile_us=… answer_bytes=…`.
int run_records_command(int argc, char** argv);

// `vorne-bench precheck FILE|--school NAME [--seed N] [--rounds N] [--attempts N] [--list]`: the
// pre-generation pass as precheck_generation runs it, and the scan of a timetable (the file's,
// or a seeded generation's for a synthetic school); the last line printed reads
// `precheck_ms=X issues=N critical=C sessions=S`.
int run_precheck_command(int argc, char** argv);

}  // namespace vorne::bench
