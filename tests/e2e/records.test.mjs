// Editing the school's records from the page in Debian's Chromium against `vorne --serve`, through
// the interface's own command client: what is added shows in the project, a deleted teacher
// leaves no trace in the course they taught, and a subject still taught cannot be deleted.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";

import { launchChromium, startVorne } from "./harness.mjs";

let vorne;
let browser;

before(async () => {
  vorne = await startVorne();
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
});

test("records added from the page are in the project, and a deleted teacher leaves the course", async () => {
  const page = await browser.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  await page.goto(`${vorne.url}&e2e`);
  await page.waitForFunction(
    () => window.__vorneTest?.commandClient !== undefined,
  );

  const outcome = await page.evaluate(async () => {
    const client = window.__vorneTest.commandClient;
    let project = await client.addSubject("Mathématiques", "MATH");
    const subject = project.subjects.at(-1);
    project = await client.addTeacher("Awa Diop", "DIOP", [subject.id]);
    const teacher = project.teachers.at(-1);
    project = await client.addStudentSet("6e A", null, "Class", 52);
    const studentSet = project.student_sets.at(-1);
    project = await client.addActivity({
      subject_id: subject.id,
      teacher_ids: [teacher.id],
      student_set_ids: [studentSet.id],
      room_id: null,
      preferred_room_ids: [],
      blocks: [{ duration: 2, relation: "Free", locked_slot: null }],
      option_group_id: null,
    });
    const course = project.activities.at(-1);
    const added = await client.getInstitution();

    const afterDelete = await client.deleteTeacher(teacher.id);
    let refusal = null;
    try {
      await client.deleteSubject(subject.id);
    } catch (error) {
      refusal = error;
    }
    const final = await client.getInstitution();
    return {
      subject,
      teacher,
      studentSet,
      course,
      added,
      afterDelete,
      refusal,
      final,
    };
  });

  const { subject, teacher, studentSet, course, added } = outcome;
  assert.equal(subject.name, "Mathématiques");
  assert.match(
    subject.id,
    /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/,
  );
  assert.deepEqual(added.subjects.at(-1), subject);
  assert.deepEqual(added.teachers.at(-1), {
    id: teacher.id,
    name: "Awa Diop",
    short_name: "DIOP",
    subject_ids: [subject.id],
    matricule: null,
    official_hours: null,
    assigned_class_ids: [],
  });
  assert.equal(added.student_sets.at(-1).name, "6e A");
  assert.deepEqual(added.activities.at(-1), course);
  assert.deepEqual(course.teacher_ids, [teacher.id]);

  const kept = outcome.afterDelete.activities.find(
    (activity) => activity.id === course.id,
  );
  assert.deepEqual(
    kept.student_set_ids,
    [studentSet.id],
    "the course keeps its class",
  );
  assert.deepEqual(kept.teacher_ids, [], "the course has no teacher");
  assert.ok(
    !outcome.afterDelete.teachers.some((each) => each.id === teacher.id),
  );

  assert.equal(
    outcome.refusal,
    "Cette matière est utilisée par au moins une activité — modifiez ou supprimez l'activité avant de supprimer la matière.",
  );
  assert.deepEqual(
    outcome.final,
    outcome.afterDelete,
    "the refused delete changed nothing",
  );
  assert.deepEqual(problems, []);
  await page.close();
});
