import { describe, expect, it } from 'vitest';

import { overduePendingDays } from '../../lib/followUp/followUp';
import { relationLabels } from '../../records/activities/activityBlocks';
import { schoolTypeLabels } from '../../records/settings/IdentityCard';
import { unlockButtonTitle } from '../../timetable/grid/texts';
import { views } from '../../timetable/pageViews';
import { helpArticles } from './helpArticles';

/*
 * Every label, key and figure an article states is checked against the interface itself, so that
 * renaming a button or a choice fails here until the help says the same. A label is looked up in
 * the source of the area that shows it, as the text of a string or of JSX, not as part of a
 * longer one; a figure or a list of choices is read from the code that uses it.
 */

const globbed = import.meta.glob<string>(['../../**/*.{ts,tsx}', '!../../**/*.test.{ts,tsx}'], {
  query: '?raw',
  import: 'default',
  eager: true,
});

/** The interface's source files by their path under src/ ("followup/SessionActions.tsx"). */
const sources = Object.entries(globbed).map(([path, source]) => ({
  path: new URL(path, 'file:///src/shell/help/').pathname.replace('/src/', ''),
  source,
}));

type Area = 'shell/dashboard' | 'shell' | 'timetable' | 'records' | 'followup' | 'invigilation' | 'documents';

const escapeRegExp = (text: string) => text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/**
 * Whether `text` is a whole literal of the area: between quotes, after `>` or at the start of a
 * JSX line, and before a quote, `<` or the end of the line. `start` accepts a literal that goes on
 * after the text (a template whose end is computed).
 */
function shownIn(area: Area, text: string, start = false): boolean {
  const before = String.raw`(?:['"\x60]|>\s*|^\s*)`;
  const after = start ? '' : String.raw`(?:['"\x60]|\s*<|\s*$)`;
  const literal = new RegExp(before + escapeRegExp(text) + after, 'm');
  return sources.some(
    ({ path, source }) =>
      path.startsWith(`${area}/`) && !path.startsWith('shell/help/') && literal.test(source),
  );
}

/** What an article says; `shown` is the interface's own text when it differs from what is quoted. */
interface Fact {
  said: string;
  in?: Area;
  shown?: string;
  /** The interface's text goes on after `shown` (a computed end). */
  start?: boolean;
}

const quoted = (label: string) => `« ${label} »`;
const label = (said: string, area: Area, shown?: string, start = false): Fact => ({
  said: quoted(said),
  in: area,
  shown,
  start,
});

const facts: { id: string; title: string; facts: Fact[] }[] = [
  {
    id: 'dashboard-overview',
    title: "Vue d'ensemble de l'établissement",
    facts: [
      label("Aujourd'hui", 'shell/dashboard'),
      label('Gérer la journée', 'shell/dashboard'),
      label('Emploi du temps', 'shell/dashboard'),
      label('Quantum horaire', 'shell/dashboard'),
      label('Accès rapides', 'shell/dashboard'),
    ],
  },
  {
    id: 'dashboard-alerts',
    title: 'Alertes du tableau de bord',
    facts: [
      { said: `depuis plus de ${overduePendingDays} jours` },
      label('Voir la fiche', 'shell/dashboard'),
      label('Voir les enseignants', 'shell/dashboard'),
      label('Valider maintenant', 'shell/dashboard'),
      label("Voir l'emploi du temps", 'shell/dashboard'),
      label('Régénérer', 'shell/dashboard'),
    ],
  },
  {
    id: 'establishment-info',
    title: "Informations de l'établissement",
    facts: [
      label('Établissement', 'records'),
      ...Object.values(schoolTypeLabels).map((kind) => ({ said: quoted(kind) })),
      label('Académie (IA)', 'records'),
      label('IEF', 'records'),
    ],
  },
  {
    id: 'timetable-generation',
    title: "Générer l'emploi du temps",
    facts: [label('Générer', 'timetable'), { said: 'verrouillées' }],
  },
  {
    id: 'timetable-views',
    title: "Consulter l'emploi du temps",
    facts: [
      label('Emploi du temps', 'timetable'),
      ...views.map((view) => ({ said: quoted(view.label) })),
      label('Vue en cartes', 'timetable'),
      label('Vue en liste', 'timetable'),
      label('Exporter en PDF', 'documents'),
    ],
  },
  {
    id: 'timetable-lock',
    title: 'Déplacer et verrouiller une séance',
    facts: [{ said: quoted('Déverrouiller ce cours'), shown: unlockButtonTitle }],
  },
  {
    id: 'teachers-manage',
    title: 'Gérer les enseignants',
    facts: [label('Importer depuis un CSV', 'records'), label('Télécharger un modèle CSV', 'records')],
  },
  {
    id: 'teachers-detail',
    title: "Fiche détail d'un enseignant",
    facts: [label('Voir la fiche détaillée', 'records')],
  },
  {
    id: 'subjects-manage',
    title: 'Gérer les matières',
    facts: [label('Ajouter des matières', 'records')],
  },
  {
    id: 'rooms-manage',
    title: 'Gérer les salles',
    facts: [label('Salle partagée entre plusieurs classes', 'records')],
  },
  {
    id: 'rooms-detail',
    title: "Fiche détail d'une salle",
    facts: [label("Taux d'occupation", 'records')],
  },
  {
    id: 'classes-options',
    title: "Groupes d'options (LV2, etc.)",
    facts: [label("Groupe d'options", 'records')],
  },
  {
    id: 'activities-split',
    title: 'Découpage des séances (blocs)',
    facts: [
      { said: 'unique' },
      { said: 'égal' },
      label('En une seule séance', 'records', 'En une seule séance (', true),
      label('Réparti en séances égales, sur des jours différents', 'records'),
      label('Personnalisé', 'records', 'Personnalisé (durée et placement de chaque séance)'),
      ...relationLabels.map((relation) => ({ said: quoted(relation.label) })),
    ],
  },
  {
    id: 'activities-parallel',
    title: 'Synchroniser des activités en parallèle',
    facts: [label("Groupe d'options", 'records', "Groupe d'options (optionnel)")],
  },
  {
    id: 'activities-import',
    title: 'Import en masse depuis un tableur',
    facts: [label('Télécharger un modèle CSV', 'records'), label('Importer depuis un CSV', 'records')],
  },
  {
    id: 'constraints-types',
    title: 'Types de contraintes et dur/souple',
    facts: [
      label(
        'Contrainte dure',
        'records',
        'Contrainte dure (le générateur essaiera très fortement de la respecter)',
      ),
    ],
  },
  {
    id: 'attendance-daily',
    title: 'Suivi quotidien des absences',
    facts: [
      label('Gestion quotidienne', 'shell'),
      label("Aujourd'hui", 'followup'),
      label('Tous', 'followup'),
      label('Marquer absent', 'followup'),
      label('Valider', 'followup'),
      label('Rattrapée', 'followup'),
      label('à valider', 'shell/dashboard'),
    ],
  },
  {
    id: 'attendance-stats',
    title: "Statistiques d'assiduité",
    facts: [
      label('Statistiques', 'followup'),
      label("Aujourd'hui", 'followup'),
      label('Ce mois', 'followup'),
      label('Personnalisée', 'followup'),
      label('Année complète', 'followup'),
      label('Par enseignant', 'followup'),
      label('Par matière', 'followup'),
      label('Par mois', 'followup'),
    ],
  },
  {
    id: 'attendance-calendar',
    title: 'Calendrier scolaire',
    facts: [label('Calendrier scolaire', 'followup')],
  },
  {
    id: 'attendance-collective',
    title: 'Événement collectif',
    facts: [
      label("Tout l'établissement", 'followup'),
      label('Une classe / un groupe précis', 'followup'),
      label('Un enseignant précis', 'followup'),
    ],
  },
  {
    id: 'settings-timegrid',
    title: 'Grille horaire (jours et créneaux)',
    facts: [
      label('Grille horaire & vacations', 'records'),
      label('Générer la grille horaire', 'records'),
      label('Pause', 'records'),
      { said: 'non placées' },
    ],
  },
  {
    id: 'settings-vacations',
    title: 'Définir les vacations',
    facts: [{ said: 'ne restreint rien' }],
  },
  {
    id: 'settings-project',
    title: 'Sauvegarder / charger un projet',
    facts: [
      { said: quoted('.tmxapp.json'), in: 'records', shown: 'tmxapp.json' },
      label('Enregistrer sous...', 'records'),
      label('Ouvrir un projet', 'records'),
      label('Projet & sauvegardes', 'records'),
      { said: 'automatiquement' },
    ],
  },
  {
    id: 'search-global',
    title: 'Recherche globale (Ctrl+K)',
    facts: [{ said: 'Ctrl+K', in: 'shell', shown: 'Rechercher (Ctrl+K)' }, { said: 'Cmd+K' }],
  },
  {
    id: 'undo-redo',
    title: 'Annuler / Rétablir (Ctrl+Z / Ctrl+Y)',
    facts: [
      { said: 'Ctrl+Z', in: 'shell', shown: 'Annuler (Ctrl+Z)' },
      { said: 'Ctrl+Y', in: 'shell', shown: 'Rétablir (Ctrl+Y)' },
      { said: 'générations' },
    ],
  },
  {
    id: 'exports',
    title: 'Imprimer, exporter en PDF ou en Word',
    facts: [
      label('Imprimer', 'documents'),
      label('Exporter en PDF', 'documents'),
      label('Télécharger en Word', 'documents'),
      label('Aperçu global', 'timetable', 'Aperçu global — ', true),
      { said: 'Document enregistré', in: 'documents', shown: 'Document enregistré : ', start: true },
      label('Télécharger le modèle Excel du planning des évaluations', 'invigilation'),
    ],
  },
];

describe('what the articles state is what the interface shows', () => {
  it.each(facts)('$id', ({ id, title, facts: stated }) => {
    const article = helpArticles.find((entry) => entry.id === id);
    expect(article?.title).toBe(title);
    const text = [article!.summary, ...article!.details].join(' ');
    for (const fact of stated) {
      expect(text, 'the article states it').toContain(fact.said);
      const unquoted = fact.said.replace(/^« | »$/g, '');
      const shown = fact.shown ?? unquoted;
      // The article quotes the label, or part of it; or, for a file extension, adds its dot.
      expect(shown.includes(unquoted) || unquoted.includes(shown), `"${unquoted}" is "${shown}"`).toBe(true);
      if (fact.in !== undefined) {
        expect(shownIn(fact.in, shown, fact.start), `"${shown}" is shown in ${fact.in}`).toBe(true);
      }
    }
  });

  it('finds a label only as a whole text of its own area', () => {
    expect(shownIn('followup', 'Valider')).toBe(true);
    expect(shownIn('followup', 'Valide')).toBe(false);
    expect(shownIn('shell/dashboard', 'Valider maintenant')).toBe(true);
    expect(shownIn('followup', 'Valider maintenant')).toBe(false);
    expect(shownIn('records', 'Générer la grille')).toBe(false);
    expect(shownIn('records', 'Générer la grille', true)).toBe(true);
  });
});
