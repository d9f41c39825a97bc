export type GenerationMode = 'full' | 'complete' | 'exact';

interface ModeTexts {
  progressTitle: string;
  steps: readonly string[];
  /** The pre-generation list's start button, before " quand même". */
  startLabel: string;
}

export const modeTexts: Record<GenerationMode, ModeTexts> = {
  full: {
    progressTitle: 'Génération en cours',
    steps: [
      'Préparation des règles',
      'Essais de placement',
      'Recherche approfondie des cours restants (si nécessaire)',
      'Amélioration de la qualité',
      'Vérification finale',
    ],
    startLabel: 'Générer',
  },
  complete: {
    progressTitle: 'Complément en cours',
    steps: ["Reprise de l'emploi du temps actuel", 'Placement des cours manquants', 'Vérification finale'],
    startLabel: 'Compléter',
  },
  exact: {
    progressTitle: 'Résolution exacte en cours',
    steps: [
      'Préparation (règles et solution de départ)',
      "Recherche d'une solution à 100 %",
      "Amélioration de la qualité (heures creuses, journées d'une heure…)",
      'Vérification et attribution des salles',
    ],
    startLabel: 'Lancer la résolution exacte',
  },
};

/** The exact mode's time limits, in seconds, with their labels. */
export const exactChoices: ReadonlyArray<{ seconds: number; label: string }> = [
  { seconds: 60, label: '1 min' },
  { seconds: 120, label: '2 min' },
  { seconds: 300, label: '5 min' },
  { seconds: 600, label: '10 min' },
];
