// The start page and the help centre in Debian's Chromium against `vorne --serve`: a school with a
// generated timetable, four overloaded teachers and a declaration waiting for 30 days.
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';

import { launchChromium, startVorne } from './harness.mjs';

const shots = path.resolve(import.meta.dirname, '../../build/screenshots');
const dayMs = 24 * 60 * 60 * 1000;
const utcDate = (time) => new Date(time).toISOString().slice(0, 10);

let vorne;
let browser;
let generation;

/** Five teachers, each declaring 1 official hour; the first four teach 2 or more. */
function school() {
  const names = ['Awa Diop', 'Éric Ndiaye', 'Moussa Sow', 'Fatou Fall', 'Khady Ba'];
  const teachers = names.map((name, i) => ({
    id: `t${i}`,
    name,
    short_name: name.split(' ')[1].toUpperCase(),
    subject_ids: [],
    matricule: null,
    official_hours: i < 4 ? 1 : 2,
    assigned_class_ids: [],
  }));
  const classes = ['6e A', '6e B', '5e A'].map((name, i) => ({
    id: `c${i}`,
    name,
    parent_id: null,
    level: 'Class',
    student_count: 40,
    member_class_ids: [],
    vacation_id: null,
  }));
  const block = (duration) => ({
    duration,
    relation: 'Free',
    locked_slot: null,
  });
  const activities = teachers.slice(0, 4).flatMap((teacher, i) =>
    classes.map((set, j) => ({
      id: `a${i}${j}`,
      subject_id: `s${i}`,
      teacher_ids: [teacher.id],
      student_set_ids: [set.id],
      room_id: null,
      preferred_room_ids: [],
      blocks: [block(1), block(1)],
      option_group_id: null,
    })),
  );
  const subjects = ['Mathématiques', 'Français', 'Anglais', 'Histoire-Géographie'].map((name, i) => ({
    id: `s${i}`,
    name,
    short_name: name.slice(0, 4),
    color: '#2a78d6',
    hours_by_level: {},
  }));
  const now = Date.now();
  return {
    name: 'CEM de Keur Massar',
    info: {
      school_type: 'Cem',
      address: 'Keur Massar, Dakar',
      region: 'Dakar',
      academie: '',
      ief: '',
      director_name: 'Mamadou Diagne',
      phone: '',
      email: '',
      school_year: '2026-2027',
    },
    time_grid: {
      days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi', 'Samedi', 'Dimanche'],
      periods: ['8h-9h', '9h-10h', '10h-11h', '11h-12h'].map((label) => ({
        label,
        is_break: false,
      })),
    },
    teachers,
    subjects,
    rooms: [],
    student_sets: classes,
    activities,
    constraints: [],
    vacations: [],
    calendar: {
      year_start_date: utcDate(now - 60 * dayMs),
      year_end_date: utcDate(now + 200 * dayMs),
      non_teaching_periods: [],
    },
    attendance_exceptions: [
      {
        id: 'e-old',
        activity_id: 'a00',
        block_index: 0,
        date: utcDate(now - 30 * dayMs),
        status: 'Absent',
        makeup_date: null,
        note: null,
        reason: null,
        validated: false,
      },
    ],
  };
}

async function openApp(viewport = { width: 1366, height: 768 }) {
  const page = await browser.newPage({ viewport });
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  page.on('console', (message) => message.type() === 'error' && problems.push(message.text()));
  await page.goto(vorne.url);
  await page.getByTestId('today-date').waitFor();
  return { page, problems };
}

before(async () => {
  vorne = await startVorne();
  browser = await launchChromium();
  const page = await browser.newPage();
  await page.goto(`${vorne.url}&e2e`);
  await page.waitForFunction(() => window.__vorneTest !== undefined);
  generation = await page.evaluate(async (institution) => {
    const host = window.__vorneTest;
    await host.invokeCommand('restore_institution', { institution });
    return host.invokeCommand('generate_timetable', { maxIterations: 10 });
  }, school());
  await page.close();
  await mkdir(shots, { recursive: true });
});

after(async () => {
  await browser?.close();
  await vorne?.stop();
});

test('the dashboard shows the school, its alerts and their links', async () => {
  const { page, problems } = await openApp();
  const tile = (label) =>
    page.locator('div.rounded-2xl', { has: page.getByText(label, { exact: true }) }).first();
  for (const [label, count] of [
    ['Enseignants', '5'],
    ['Matières', '4'],
    ['Salles', '0'],
    ['Classes', '3'],
    ['Activités', '12'],
  ]) {
    assert.match(await tile(label).innerText(), new RegExp(`^${count}\\s+${label}$`));
  }

  const alerts = page.locator('[data-alert]');
  assert.deepEqual(await alerts.evaluateAll((rows) => rows.map((row) => row.dataset.alert)), [
    'overloaded',
    'stale-validation',
  ]);
  assert.match(
    await alerts.nth(0).innerText(),
    /4 enseignant\(s\) en surcharge horaire : Awa Diop, Éric Ndiaye, Moussa Sow et 1 autre\(s\)\.\s+Voir les enseignants/,
  );
  assert.match(
    await alerts.nth(1).innerText(),
    /1 absence\(s\)\/exception\(s\) en attente de validation depuis plus de 7 jours\.\s+Valider maintenant/,
  );

  // Today's sessions: the placements on today's weekday (grid day 0 is Monday).
  const weekday = new Date().getUTCDay();
  const expected = generation.placements.filter((p) => (p.start.day + 1) % 7 === weekday).length;
  assert.match(
    await page.getByTestId('today-figures').innerText(),
    new RegExp(`^${expected}\\s+Cours prévus`),
  );

  const placed =
    generation.unplaced_activity_ids.length === 0 ? 100 : Math.min(99, Math.round(generation.score));
  assert.match(
    await page.getByTestId('timetable-summary').innerText(),
    new RegExp(
      `^${placed}% des activités placées\\s+${generation.unplaced_activity_ids.length} non placée\\(s\\) · ${generation.soft_violations} violation\\(s\\) souple\\(s\\)$`,
    ),
  );
  await page.getByText('taux de réalisation').waitFor();

  await page.screenshot({
    path: path.join(shots, 'dashboard.png'),
    fullPage: true,
  });
  await page.locator('main').evaluate((main) => main.scrollTo(0, main.scrollHeight));
  await page.screenshot({ path: path.join(shots, 'dashboard-lower.png') });
  await page.locator('main').evaluate((main) => main.scrollTo(0, 0));
  await page.getByRole('button', { name: 'Passer en thème sombre' }).click();
  await page.screenshot({
    path: path.join(shots, 'dashboard-dark.png'),
    fullPage: true,
  });
  await page.getByRole('button', { name: 'Passer en thème clair' }).click();

  await page.getByRole('button', { name: 'Valider maintenant' }).click();
  await page.getByRole('banner').getByRole('heading', { name: 'Gestion quotidienne' }).waitFor();
  await page.getByRole('button', { name: 'Tableau de bord' }).first().click();
  await page.getByRole('button', { name: 'Voir les enseignants' }).click();
  await page.getByRole('banner').getByRole('heading', { name: 'Enseignants' }).waitFor();
  assert.deepEqual(problems, []);
  await page.close();
});

/**
 * How the top bar fits: its overflow, the page's, and whether the title shows whole. The desktop
 * window ends the bar with its three window buttons, which a browser page does not draw, so a
 * block of their width stands in for them while measuring.
 */
async function topBarFit(page) {
  return page.getByRole('banner').evaluate((bar) => {
    const windowButtons = document.createElement('div');
    windowButtons.style.cssText = 'width: 100px; flex-shrink: 0';
    bar.append(windowButtons);
    const title = bar.querySelector('h2');
    const fit = {
      barOverflow: bar.scrollWidth - bar.clientWidth,
      pageOverflow: document.documentElement.scrollWidth - window.innerWidth,
      titleCut: title.scrollWidth > title.clientWidth,
    };
    windowButtons.remove();
    return fit;
  });
}

test('the top bar fits from a narrow window to a wide one', async () => {
  const { page, problems } = await openApp({ width: 720, height: 900 });
  for (const width of [720, 800, 900, 1024, 1100, 1280, 1366]) {
    await page.setViewportSize({ width, height: 900 });
    assert.deepEqual(await topBarFit(page), { barOverflow: 0, pageOverflow: 0, titleCut: false }, `${width} px`);
  }
  // Below 56rem the sidebar is a rail; unfolded, it lies over the page until a page is chosen.
  await page.setViewportSize({ width: 720, height: 900 });
  await page.getByRole('button', { name: 'Déplier le menu' }).click();
  await page.getByRole('button', { name: 'Réduire le menu' }).waitFor();
  assert.deepEqual(await topBarFit(page), { barOverflow: 0, pageOverflow: 0, titleCut: false });
  await page.getByRole('navigation', { name: 'Navigation principale' }).getByRole('button', { name: 'Salles' }).click();
  await page.getByRole('banner').getByRole('heading', { name: 'Salles' }).waitFor();
  await page.getByRole('button', { name: 'Déplier le menu' }).waitFor();
  assert.deepEqual(problems, []);
  await page.close();
});

test('the dashboard in a narrow window', async () => {
  const { page, problems } = await openApp({ width: 720, height: 900 });
  await page.screenshot({
    path: path.join(shots, 'dashboard-narrow.png'),
    fullPage: true,
  });
  await page.getByRole('button', { name: 'Passer en thème sombre' }).click();
  await page.screenshot({
    path: path.join(shots, 'dashboard-narrow-dark.png'),
    fullPage: true,
  });
  await page.getByRole('button', { name: 'Passer en thème clair' }).click();
  assert.deepEqual(problems, []);
  await page.close();
});

test('F1 and the button open the help, whose search finds the global search', async () => {
  const { page, problems } = await openApp();
  await page.keyboard.press('F1');
  const dialog = page.getByRole('dialog', { name: 'Aide VORNE' });
  await dialog.waitFor();
  // The loopback server answers the version, so the About panel shows it.
  await dialog.getByText(/^Version \d+\.\d+\.\d+.* — Suite BRANTEX$/).waitFor();
  await page.screenshot({ path: path.join(shots, 'help-about.png') });
  await page.keyboard.press('F1');
  await dialog.waitFor({ state: 'detached' });

  await page.getByRole('button', { name: 'Aide (F1)' }).click();
  await dialog.getByPlaceholder('Poser une question, ex: comment scinder un cours ?').fill('ctrl+k');
  await dialog.getByRole('button', { name: /Recherche globale \(Ctrl\+K\)/ }).click();
  await dialog.getByRole('heading', { name: 'Recherche globale (Ctrl+K)' }).waitFor();
  await page.screenshot({ path: path.join(shots, 'help-article.png') });
  await page.keyboard.press('Escape');
  await dialog.waitFor({ state: 'detached' });
  assert.deepEqual(problems, []);
  await page.close();
});
