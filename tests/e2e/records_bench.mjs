// How long the record pages take, until painted, on a large lycée (not part of the suite):
//   node tests/e2e/records_bench.mjs [rounds]   after `make build`
// The school is vorne-bench's lycee-large (36 classes, 76 teachers, ~300 courses, ~1,000 weekly
// sessions, ~260 rules). Each figure is the median of the rounds, from the user's action to the
// second animation frame after the page shows its result, timed inside the page. The last line is stable for tools.
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { invoke, launchChromium, startVorne } from './harness.mjs';

const rounds = Number(process.argv[2] ?? 7);
const root = path.resolve(import.meta.dirname, '../..');
const work = await mkdtemp(path.join(tmpdir(), 'vorne-bench-'));
const file = path.join(work, 'lycee.tmxapp.json');
execFileSync(path.join(root, 'build/vorne-bench'), ['school', 'lycee-large', '--out', file], { stdio: 'ignore' });

const vorne = await startVorne();
const browser = await launchChromium();
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
  const loaded = await invoke(vorne, 'load_project', { path: file });
  if (loaded.status !== 200) throw new Error(`load_project: ${JSON.stringify(loaded.body)}`);
  const school = loaded.body;
  const page = await browser.newPage({ viewport: { width: 1440, height: 900 } });
  await page.goto(vorne.url);
  await page.getByTestId('project-name').waitFor();

  // Each action runs inside the page and is timed there, from the event to the second animation
  // frame after the result is in the page, so the driver's round trips are not counted.
  const measure = (action) =>
    page.evaluate(async (action) => {
      const frame = () => new Promise((done) => requestAnimationFrame(done));
      const text = (value) => [...document.querySelectorAll('body *')].some((el) => el.childElementCount === 0 && el.textContent === value);
      const button = (name) =>
        [...document.querySelectorAll('button, [role=option]')].find(
          (el) => el.getAttribute('aria-label') === name || el.textContent.trim() === name,
        );
      const start = performance.now();
      if (action.click) for (const name of action.click) { button(name).click(); await Promise.resolve(); }
      if (action.type) {
        const input = document.querySelector(`input[placeholder="${action.type.field}"]`);
        Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, action.type.text);
        input.dispatchEvent(new Event('input', { bubbles: true }));
      }
      const deadline = start + 20_000;
      while (!(action.rows ? document.querySelectorAll('main li').length >= action.rows : text(action.shows))) {
        if (performance.now() > deadline) throw new Error(`never shown: ${action.shows ?? action.rows}`);
        await frame();
      }
      await frame();
      await frame();
      return performance.now() - start;
    }, action);
  const goTo = (name) => page.getByRole('navigation').getByRole('button', { name, exact: true }).click();
  const choose = async (label, option) => {
    await page.getByRole('button', { name: label, exact: true }).click();
    await page.getByRole('option', { name: option, exact: true }).click();
  };
  const count = (text) => page.getByText(text, { exact: true }).waitFor();

  const samples = { activities_open_ms: [], activities_filter_ms: [], activities_select_ms: [], teachers_filter_ms: [], constraints_filter_ms: [], editor_open_ms: [] };
  const activities = school.activities.length;
  const teacher = school.teachers[0];
  const coursesOf = school.activities.filter((a) => a.teacher_ids.includes(teacher.id)).length;

  const activitiesSearch = 'Matière, prof, classe, groupe...';
  for (let round = 0; round < rounds; round += 1) {
    await goTo('Tableau de bord');
    await goTo('Activités');
    await page.getByRole('heading', { name: 'Liste des activités' }).waitFor();
    await page.getByRole('button', { name: 'Afficher', exact: true }).click();
    samples.activities_open_ms.push(await measure({ click: ['Tout afficher'], rows: activities }));
    // A keystroke that narrows the list to nothing, then the list again.
    samples.activities_filter_ms.push(
      await measure({ type: { field: activitiesSearch, text: '#' }, shows: `0 / ${activities} activités` }),
    );
    await page.getByPlaceholder(activitiesSearch).fill('');
    await count(`${activities} activités`);
    await page.getByRole('button', { name: 'Enseignant', exact: true }).click();
    samples.activities_select_ms.push(
      await measure({ click: [teacher.name], shows: `${coursesOf} / ${activities} activités` }),
    );
    await choose('Enseignant', 'Tous');
    samples.editor_open_ms.push(await measure({ click: ['Ajouter une activité'], shows: 'Découpage des séances' }));
    await page.getByRole('dialog', { name: 'Nouvelle activité' }).getByRole('button', { name: 'Annuler', exact: true }).click();

    await goTo('Enseignants');
    const teachersSearch = 'Rechercher un enseignant, une matière, un matricule...';
    await page.getByPlaceholder(teachersSearch).waitFor();
    samples.teachers_filter_ms.push(
      await measure({ type: { field: teachersSearch, text: '#' }, shows: `0 / ${school.teachers.length} enseignants` }),
    );

    await goTo('Contraintes');
    const rulesSearch = 'Type, enseignant, classe, salle...';
    await page.getByPlaceholder(rulesSearch).waitFor();
    samples.constraints_filter_ms.push(
      await measure({ type: { field: rulesSearch, text: '#' }, shows: `0 / ${school.constraints.length} contraintes` }),
    );
  }

  console.log(`school: ${school.student_sets.filter((s) => s.level === 'Class').length} classes, ${school.teachers.length} teachers, ${activities} courses, ${school.constraints.length} rules; ${rounds} rounds, medians in ms`);
  for (const [name, values] of Object.entries(samples)) {
    console.log(`${name.padEnd(24)} median ${median(values).toFixed(1)}  min ${Math.min(...values).toFixed(1)}  max ${Math.max(...values).toFixed(1)}`);
  }
  const figure = (name) => median(samples[name]).toFixed(0);
  console.log(
    `activities_open_ms=${figure('activities_open_ms')} activities_filter_ms=${figure('activities_filter_ms')} activities_select_ms=${figure('activities_select_ms')} teachers_filter_ms=${figure('teachers_filter_ms')} constraints_filter_ms=${figure('constraints_filter_ms')} editor_open_ms=${figure('editor_open_ms')}`,
  );
} finally {
  await browser.close();
  await vorne.stop();
  await rm(work, { recursive: true, force: true });
}
