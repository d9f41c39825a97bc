// The issue lists reach the page through its own command client, in Debian's Chromium against
// `vorne --serve`: the pre-generation findings of a small school with an overloaded teacher, and
// the problems centre's list, the timetable's findings first. Every French sentence arrives
// intact (accents, « », —).
import assert from 'node:assert/strict';
import { after, before, test } from 'node:test';

import { launchChromium, startVorne } from './harness.mjs';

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

const oneHour = { duration: 1, relation: 'Free', locked_slot: null };

function course(id, subject, teacher, set, hours) {
  return {
    id,
    subject_id: subject,
    teacher_ids: [teacher],
    student_set_ids: [set],
    room_id: null,
    preferred_room_ids: [],
    blocks: Array.from({ length: hours }, () => oneHour),
    option_group_id: null,
  };
}

function studentSet(id, name) {
  return {
    id,
    name,
    parent_id: null,
    level: 'Class',
    student_count: 40,
    member_class_ids: [],
    vacation_id: null,
  };
}

function teacher(id, name) {
  return {
    id,
    name,
    short_name: '',
    subject_ids: [],
    matricule: null,
    official_hours: null,
    assigned_class_ids: [],
  };
}

// Fatou Ndiaye is away on Wednesday and has 26 hours for 24 possible; Moussa Faye has 29 hours
// for 30; a quarter of an hour of the grid is not marked as a break.
const wednesday = [0, 1, 2, 3, 4, 5].map((period) => ({ day: 2, period }));
const school = {
  name: 'Collège de Thiès',
  time_grid: {
    days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'],
    periods: ['8h-9h', '9h-10h', '10h-10h15', '10h15-11h15', '11h15-12h15', '12h15-13h15'].map((label) => ({
      label,
      is_break: false,
    })),
  },
  teachers: [teacher('ens-ndiaye', 'Fatou Ndiaye'), teacher('ens-faye', 'Moussa Faye')],
  subjects: [
    {
      id: 'fr',
      name: 'Français',
      short_name: 'FR',
      color: '#2a78d6',
      hours_by_level: {},
    },
    {
      id: 'maths',
      name: 'Mathématiques',
      short_name: 'MATH',
      color: '#2a78d6',
      hours_by_level: {},
    },
  ],
  rooms: [],
  student_sets: [
    studentSet('6a', '6e A'),
    studentSet('6b', '6e B'),
    studentSet('6c', '6e C'),
    studentSet('6d', '6e D'),
  ],
  activities: [
    course('fr-6a', 'fr', 'ens-ndiaye', '6a', 13),
    course('fr-6b', 'fr', 'ens-ndiaye', '6b', 13),
    course('maths-6c', 'maths', 'ens-faye', '6c', 15),
    course('maths-6d', 'maths', 'ens-faye', '6d', 14),
  ],
  constraints: [
    {
      id: 'absente-mercredi',
      kind: {
        TeacherNotAvailable: { teacher_id: 'ens-ndiaye', slots: wednesday },
      },
      is_hard: true,
    },
  ],
};

const expectedPrecheck = [
  {
    severity: 'critical',
    category: 'Enseignants',
    message:
      'Fatou Ndiaye a 26 h de cours mais ne peut en recevoir que 24 h (4 jour(s) disponible(s), indisponibilités et limites comprises).',
    hint: 'Réduisez ses indisponibilités ou sa limite de jours/heures, ou confiez une partie de ses heures à un collègue.',
    refs: [{ kind: 'teacher', id: 'ens-ndiaye', label: 'Fatou Ndiaye', block: null }],
    slot: null,
    actions: [],
  },
  {
    severity: 'warning',
    category: 'Grille',
    message:
      "Le créneau « 10h-10h15 » dure 15 minutes mais n'est pas marqué comme pause : des cours peuvent y être placés.",
    hint: "Paramètres → Grille horaire : cochez « pause » pour ce créneau si c'est une récréation.",
    refs: [],
    slot: null,
    actions: [],
  },
  {
    severity: 'info',
    category: 'Enseignants',
    message:
      "Moussa Faye : 29 h de cours pour 30 h possibles — presque aucune marge, l'emploi du temps sera très contraint.",
    hint: "Si la génération n'atteint pas 100 %, commencez par ce prof : libérez-lui un créneau ou confiez une heure à un collègue.",
    refs: [{ kind: 'teacher', id: 'ens-faye', label: 'Moussa Faye', block: null }],
    slot: null,
    actions: [],
  },
];

async function openHost() {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (error) => problems.push(error.message));
  await page.goto(`${vorne.url}&e2e`);
  await page.waitForFunction(() => window.__vorneTest?.commandClient !== undefined);
  return { page, problems };
}

test('the pre-generation findings reach the page whole', async () => {
  const { page, problems } = await openHost();
  const { precheck, listed } = await page.evaluate(async (institution) => {
    const client = window.__vorneTest.commandClient;
    await client.restoreInstitution(institution);
    return {
      precheck: await client.precheckGeneration(),
      listed: await client.listIssues(),
    };
  }, school);
  assert.deepEqual(precheck, expectedPrecheck);
  assert.deepEqual(listed, expectedPrecheck, 'without a timetable the problems centre lists the same');
  assert.deepEqual(problems, []);
  await page.close();
});

test('the problems centre lists the timetable findings first', async () => {
  const { page, problems } = await openHost();
  const withTimetable = {
    ...school,
    last_generation: {
      placements: [],
      unplaced_activity_ids: ['fr-6a'],
      soft_violations: 0,
      score: 0,
      diagnostics: [],
      unplaced_explanations: ["Fatou Ndiaye n'a plus de créneau libre."],
      cancelled: false,
      quality_breakdown: null,
    },
  };
  const listed = await page.evaluate(async (institution) => {
    const client = window.__vorneTest.commandClient;
    await client.restoreInstitution(institution);
    return client.listIssues();
  }, withTimetable);
  assert.equal(listed.length, 4);
  assert.deepEqual(listed[0], {
    severity: 'critical',
    category: 'Non placés',
    message:
      "Français — 6e A (Fatou Ndiaye) : une séance n'est pas placée. — Fatou Ndiaye n'a plus de créneau libre.",
    hint: '« Compléter » cherche une place sans toucher au reste ; la « Résolution exacte » peut réorganiser davantage. Vous pouvez aussi la glisser à la main.',
    refs: [
      { kind: 'activity', id: 'fr-6a', label: 'Français 6e A', block: null },
      { kind: 'class', id: '6a', label: '6e A', block: null },
      { kind: 'teacher', id: 'ens-ndiaye', label: 'Fatou Ndiaye', block: null },
    ],
    slot: null,
    actions: [
      { kind: 'complete', label: 'Compléter', activity_id: null, block: null },
      {
        kind: 'open_activity',
        label: 'Ouvrir le cours',
        activity_id: 'fr-6a',
        block: null,
      },
    ],
  });
  assert.deepEqual(listed.slice(1), expectedPrecheck);
  assert.deepEqual(problems, []);
  await page.close();
});
