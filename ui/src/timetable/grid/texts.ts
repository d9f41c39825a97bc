export const removeTitle =
  "Retirer de la grille (repasse dans les cours non placés, pour l'insérer ailleurs à la main)";
export const unlockButtonTitle = 'Déverrouiller ce cours (le générateur pourra le repositionner)';
export const breakStrip = 'Pause / récréation';
