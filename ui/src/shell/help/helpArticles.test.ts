import { describe, expect, it } from 'vitest';

import { filterHelpArticles, helpArticles, helpCategories } from './helpArticles';

describe('articles', () => {
  it('has 29 unique articles, grouped by category in the listed order, with lower-case keywords', () => {
    expect(helpArticles).toHaveLength(29);
    expect(new Set(helpArticles.map((a) => a.id)).size).toBe(29);
    const perCategory = helpCategories.map((c) => helpArticles.filter((a) => a.category === c).length);
    expect(perCategory).toEqual([2, 1, 3, 2, 1, 2, 3, 4, 1, 4, 3, 3]);
    const categoryOrder = helpArticles.map((a) => helpCategories.indexOf(a.category));
    expect(categoryOrder).toEqual([...categoryOrder].sort((a, b) => a - b));
    for (const article of helpArticles) {
      for (const keyword of article.keywords) expect(keyword).toBe(keyword.toLowerCase());
      expect(article.summary.length).toBeGreaterThan(20);
      expect(article.details.length).toBeGreaterThan(0);
    }
  });

  // The values each article states must be the ones the rest of the application uses.
  const stated: [string, string, string[]][] = [
    ['dashboard-alerts', 'Alertes du tableau de bord', ['7 jours', 'Valider maintenant', 'Régénérer']],
    ['establishment-info', "Informations de l'établissement", ['CEM', 'Lycée', 'Mixte', 'IA', 'IEF']],
    ['timetable-generation', "Générer l'emploi du temps", ['Générer', 'verrouillées']],
    ['rooms-manage', 'Gérer les salles', ['partagée']],
    ['classes-options', "Groupes d'options (LV2, etc.)", ["Groupe d'options"]],
    [
      'activities-split',
      'Découpage des séances (blocs)',
      ['Unique', 'Égal', 'Personnalisé', 'jours différents'],
    ],
    ['activities-parallel', 'Synchroniser des activités en parallèle', ["Groupe d'options"]],
    ['constraints-types', 'Types de contraintes et dur/souple', ['Contrainte dure']],
    ['attendance-daily', 'Suivi quotidien des absences', ['Tous', 'Marquer absent', 'Valider', 'Rattrapée']],
    ['attendance-stats', "Statistiques d'assiduité", ['Statistiques', 'mois', "toute l'année"]],
    ['attendance-collective', 'Événement collectif', ["tout l'établissement", 'un enseignant', 'une classe']],
    ['settings-timegrid', 'Grille horaire (jours et créneaux)', ['Pause', 'non placées']],
    ['settings-vacations', 'Définir les vacations', ['ne restreint rien']],
    ['settings-project', 'Sauvegarder / charger un projet', ['.tmxapp.json', 'automatiquement']],
    ['search-global', 'Recherche globale (Ctrl+K)', ['Ctrl+K', 'Cmd+K']],
    ['undo-redo', 'Annuler / Rétablir (Ctrl+Z / Ctrl+Y)', ['Ctrl+Z', 'Ctrl+Y', 'générations']],
  ];
  it.each(stated)('%s is titled exactly and states its values', (id, title, values) => {
    const article = helpArticles.find((a) => a.id === id)!;
    expect(article.title).toBe(title);
    const text = [article.summary, ...article.details].join(' ');
    for (const value of values) expect(text, value).toContain(value);
  });
});

describe('filtering', () => {
  const titles = (query: string, category: Parameters<typeof filterHelpArticles>[2] = 'Toutes') =>
    filterHelpArticles(helpArticles, query, category).map((a) => a.title);

  it('lists everything in order without a query', () => {
    expect(titles('')).toEqual(helpArticles.map((a) => a.title));
    expect(titles('   ')).toHaveLength(29);
  });

  it('ignores case and surrounding spaces but not accents', () => {
    expect(titles('ctrl+k')).toContain('Recherche globale (Ctrl+K)');
    expect(titles('LV2')).toContain("Groupes d'options (LV2, etc.)");
    expect(titles('  lv2 ')).toContain("Groupes d'options (LV2, etc.)");
    expect(titles('grève')).toEqual(['Événement collectif']);
    expect(titles('greve')).toEqual([]);
  });

  it('keeps to the chosen category', () => {
    expect(titles('fiche', 'Salles')).toEqual(["Fiche détail d'une salle"]);
    expect(titles('fiche')).toContain("Fiche détail d'un enseignant");
  });
});
