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

  it.each(['imprimer', 'Word', 'impression'])('"%s" finds where printing and Word documents are', (query) => {
    expect(titles(query)[0]).toBe('Imprimer, exporter en PDF ou en Word');
  });

  it('keeps to the chosen category', () => {
    expect(titles('fiche', 'Salles')).toEqual(["Fiche détail d'une salle"]);
    expect(titles('fiche')).toContain("Fiche détail d'un enseignant");
  });
});
