/** The application's own manual: fixed texts, in the order the help centre lists them. */

export const helpCategories = [
  'Tableau de bord',
  'Établissement',
  'Emploi du temps',
  'Enseignants',
  'Matières',
  'Salles',
  'Classes & groupes',
  'Activités',
  'Contraintes',
  'Gestion quotidienne',
  'Paramètres',
  'Général',
] as const;

export type HelpCategory = (typeof helpCategories)[number];

export interface HelpArticle {
  id: string;
  category: HelpCategory;
  title: string;
  /** The essential answer. */
  summary: string;
  details: string[];
  /** Lower case. */
  keywords: string[];
}

export const helpArticles: readonly HelpArticle[] = [
  {
    id: 'dashboard-overview',
    category: 'Tableau de bord',
    title: "Vue d'ensemble de l'établissement",
    summary:
      "Le tableau de bord est la première page affichée : il résume l'établissement en un écran, avec les cours du jour, le nombre d'enseignants, de matières, de salles, de classes et d'activités, et des accès rapides vers chaque page.",
    details: [
      "Le bandeau « Aujourd'hui » compte les cours prévus ce jour, les absences, les rattrapages et les cours annulés ; le lien « Gérer la journée » ouvre le suivi quotidien.",
      'La carte « Emploi du temps » donne la part des activités placées par la dernière génération et le nombre de violations souples.',
      "La carte « Quantum horaire » compare les heures réalisées aux heures dues sur l'année scolaire.",
      "Les boutons « Accès rapides » mènent directement aux enseignants, matières, salles, classes, activités et à l'emploi du temps.",
    ],
    keywords: ['accueil', 'résumé', 'kpi'],
  },
  {
    id: 'dashboard-alerts',
    category: 'Tableau de bord',
    title: 'Alertes du tableau de bord',
    summary:
      'Les alertes signalent automatiquement ce qui demande une action : enseignants en surcharge horaire, absences ou exceptions en attente de validation depuis plus de 7 jours, activités non placées, emploi du temps modifié depuis sa génération.',
    details: [
      "Chaque alerte a son bouton d'action : « Voir la fiche » ou « Voir les enseignants » pour la surcharge, « Valider maintenant » pour les déclarations en attente, « Voir l'emploi du temps » pour les activités non placées, « Régénérer » quand l'emploi du temps n'est plus à jour.",
      'Un enseignant est en surcharge quand ses heures attribuées dépassent ses heures officielles.',
      "Une alerte disparaît d'elle-même dès que la situation est corrigée.",
    ],
    keywords: ['surcharge', 'validation', 'non placé', 'alerte'],
  },
  {
    id: 'establishment-info',
    category: 'Établissement',
    title: "Informations de l'établissement",
    summary:
      "L'identité de l'établissement se saisit dans les paramètres, onglet « Établissement » : nom, type, adresse, région, académie, IEF, proviseur ou principal, année scolaire, téléphone et email. Elle figure dans l'en-tête des documents exportés.",
    details: [
      "Le type d'établissement, « CEM (Collège) », « Lycée » ou « CEM et Lycée (établissement mixte) », est descriptif : il ne change pas la génération de l'emploi du temps.",
      "L'« Académie (IA) » et l'« IEF » sont facultatives ; renseignées, elles apparaissent dans l'en-tête des documents.",
      "L'année scolaire figure dans l'en-tête de chaque document exporté.",
    ],
    keywords: ['école', 'identité', 'année scolaire', 'direction'],
  },
  {
    id: 'timetable-generation',
    category: 'Emploi du temps',
    title: "Générer l'emploi du temps",
    summary:
      'Le bouton « Générer » place toutes les séances des activités dans la grille horaire en respectant les contraintes dures et en limitant les violations des contraintes souples.',
    details: [
      "À la fin, un rapport liste les activités non placées avec la raison, et les contraintes dures qui n'ont pas pu être respectées.",
      'Une nouvelle génération garde à leur place les séances verrouillées et replace les autres.',
      'La génération peut être annulée comme toute autre modification (Ctrl+Z).',
    ],
    keywords: ['générer', 'algorithme', 'non placé', 'conflit'],
  },
  {
    id: 'timetable-views',
    category: 'Emploi du temps',
    title: "Consulter l'emploi du temps",
    summary:
      "La page « Emploi du temps » montre les classes, les niveaux, les enseignants ou les salles ; un clic sur l'un d'eux ouvre sa grille de la semaine.",
    details: [
      "Quatre vues : « Classes / groupes », « Niveaux », « Enseignants » et « Salles ». La vue « Niveaux » montre toutes les classes d'un niveau côte à côte.",
      "La liste s'affiche en cartes ou en lignes (« Vue en cartes », « Vue en liste ») et se filtre avec la recherche.",
      "Dans la grille d'une classe ou d'une salle, chaque séance prend la couleur de sa matière ; dans celle d'un enseignant, la couleur de la classe.",
      "Chaque grille s'exporte avec « Exporter en PDF », sous l'en-tête de l'établissement.",
    ],
    keywords: ['vue', 'grille', 'galerie', 'export'],
  },
  {
    id: 'timetable-lock',
    category: 'Emploi du temps',
    title: 'Déplacer et verrouiller une séance',
    summary:
      "Dans la grille d'une classe, d'un enseignant ou d'une salle, une séance se déplace par glisser-déposer ; une fois déplacée à la main, elle est verrouillée à sa nouvelle place.",
    details: [
      'Pendant le glisser, les créneaux possibles sont en vert et les autres en rouge.',
      "Un déplacement qui créerait un conflit (enseignant, classe ou salle déjà occupés) est refusé et la séance reste à sa place ; quand la place est prise par une autre séance, VORNE propose d'échanger les deux.",
      'Une séance verrouillée est conservée telle quelle par les générations suivantes.',
      "Le bouton « Déverrouiller ce cours » la rend au générateur ; le cadenas de la page verrouille ou déverrouille tout l'emploi du temps, ou par classe, enseignant ou salle.",
    ],
    keywords: ['glisser', 'déposer', 'verrouiller', 'déplacer'],
  },
  {
    id: 'teachers-manage',
    category: 'Enseignants',
    title: 'Gérer les enseignants',
    summary:
      "La fiche d'un enseignant contient son nom, son matricule (facultatif), les matières qu'il enseigne et ses heures officielles par semaine.",
    details: [
      "Les matières de l'enseignant filtrent la liste des matières proposées dans le formulaire d'activité.",
      'Les heures officielles sont comparées aux heures attribuées par ses activités : au-delà, il est en surcharge.',
      "Une liste d'enseignants s'importe avec « Importer depuis un CSV », à partir du fichier donné par « Télécharger un modèle CSV ».",
    ],
    keywords: ['prof', 'matricule', 'heures', 'import'],
  },
  {
    id: 'teachers-detail',
    category: 'Enseignants',
    title: "Fiche détail d'un enseignant",
    summary:
      "La fiche détail d'un enseignant montre son emploi du temps, ses contraintes personnelles et les statistiques de ses heures.",
    details: [
      "Les indisponibilités sont des contraintes dures : aucune séance n'y est placée.",
      'Les préférences sont des contraintes souples, respectées autant que possible.',
      "Des limites par jour et par semaine encadrent son nombre d'heures.",
      "Le registre des absences de l'enseignant se tient dans la gestion quotidienne, pas sur cette fiche.",
      "Elle s'ouvre depuis la liste des enseignants (« Voir la fiche détaillée ») ou par la recherche globale.",
    ],
    keywords: ['fiche', 'contraintes', 'disponibilité'],
  },
  {
    id: 'subjects-manage',
    category: 'Matières',
    title: 'Gérer les matières',
    summary: 'Une matière a un nom, une abréviation et une couleur, utilisée dans toutes les grilles.',
    details: [
      "« Ajouter des matières » ouvre le catalogue des matières standard du système sénégalais : cochez celles de l'établissement, ou saisissez une autre matière avec son abréviation.",
      "Une matière utilisée par une activité ne peut pas être supprimée : supprimez ou modifiez d'abord ces activités.",
    ],
    keywords: ['couleur', 'abréviation', 'catalogue'],
  },
  {
    id: 'rooms-manage',
    category: 'Salles',
    title: 'Gérer les salles',
    summary:
      'Une salle a une capacité, un type facultatif (laboratoire, salle informatique…) et peut être marquée « Salle partagée entre plusieurs classes ».',
    details: [
      "Une salle partagée est une indication pour l'établissement : la génération la traite comme les autres salles.",
      "Dans le formulaire d'activité, un avertissement signale une salle dont la capacité est inférieure au nombre d'élèves.",
      "Dans le formulaire d'activité, le type permet de choisir d'un coup toutes les salles de ce type.",
    ],
    keywords: ['capacité', 'type', 'labo'],
  },
  {
    id: 'rooms-detail',
    category: 'Salles',
    title: "Fiche détail d'une salle",
    summary:
      "La fiche détail d'une salle donne son taux d'occupation, les classes qui l'utilisent, ses indisponibilités et son emploi du temps complet.",
    details: [
      "Les indisponibilités d'une salle sont strictes : la génération n'y place aucune séance.",
      "Le « Taux d'occupation » compare les créneaux occupés aux créneaux de cours de la grille.",
    ],
    keywords: ['occupation', 'indisponibilité'],
  },
  {
    id: 'classes-structure',
    category: 'Classes & groupes',
    title: 'Niveaux, classes et arborescence',
    summary:
      "Les classes sont rangées par niveau dans une arborescence qu'on peut rechercher, plier et déplier.",
    details: [
      "La recherche filtre l'arborescence sur le nom des niveaux, classes et groupes.",
      'Toute la structure (niveaux, classes, groupes) peut être importée depuis un fichier CSV.',
    ],
    keywords: ['niveau', 'arborescence', 'hiérarchie'],
  },
  {
    id: 'classes-options',
    category: 'Classes & groupes',
    title: "Groupes d'options (LV2, etc.)",
    summary:
      "Un groupe d'options réunit des élèves venus de plusieurs classes (par exemple la LV2 espagnol) ; quand il a cours, toutes ses classes sont occupées.",
    details: [
      'Les classes membres du groupe ne peuvent pas avoir un autre cours au même moment.',
      "Pour faire cours en parallèle (LV2 espagnol et LV2 allemand à la même heure), donnez aux activités le même « Groupe d'options ».",
    ],
    keywords: ['lv2', 'regroupement', 'parallèle', 'option'],
  },
  {
    id: 'classes-vacations',
    category: 'Classes & groupes',
    title: 'Vacations (double rotation matin/après-midi)',
    summary:
      "Avec la double vacation, une classe rattachée à une vacation n'est jamais placée en dehors des créneaux autorisés de cette vacation.",
    details: [
      'Une classe sans vacation utilise toute la grille horaire.',
      "Les enseignants ne sont pas liés aux vacations : ils peuvent enseigner le matin et l'après-midi.",
      'Les vacations se définissent dans les paramètres.',
    ],
    keywords: ['double vacation', 'rotation', 'matin', 'après-midi'],
  },
  {
    id: 'activities-create',
    category: 'Activités',
    title: 'Créer une activité',
    summary:
      "Une activité est un cours : un enseignant, une matière, une ou plusieurs classes ou groupes, et un nombre d'heures par semaine.",
    details: [
      "Les matières proposées sont celles de l'enseignant choisi.",
      'La salle peut être fixe, ou choisie par la génération dans une liste de salles possibles.',
      'Les heures de la semaine se découpent ensuite en séances.',
    ],
    keywords: ['créer', 'prof', 'matière', 'classe', 'heures'],
  },
  {
    id: 'activities-split',
    category: 'Activités',
    title: 'Découpage des séances (blocs)',
    summary:
      "Les heures hebdomadaires d'une activité se découpent en séances (blocs) selon trois modes : unique, égal ou personnalisé.",
    details: [
      "Unique, « En une seule séance » : toutes les heures d'affilée.",
      'Égal, « Réparti en séances égales, sur des jours différents » : N séances de la même durée, toujours placées des jours différents ; le total doit être divisible par la durée.',
      '« Personnalisé » : chaque séance a sa durée et sa relation avec la précédente : « Jour différent (recommandé) », « Consécutif (même jour) » ou « Libre ».',
    ],
    keywords: ['bloc', 'scinder', 'découpage', '6h', '8h'],
  },
  {
    id: 'activities-parallel',
    category: 'Activités',
    title: 'Synchroniser des activités en parallèle',
    summary:
      "Des activités qui portent le même « Groupe d'options » sont placées le même jour, au même créneau, quels que soient leurs enseignants, classes et salles.",
    details: [
      "Le « Groupe d'options » est une étiquette libre : il suffit de saisir le même texte dans chaque activité.",
      'Utile pour les options et les langues vivantes enseignées en même temps à des groupes différents.',
    ],
    keywords: ['parallèle', 'simultané', 'option_group_id', 'synchroniser'],
  },
  {
    id: 'activities-import',
    category: 'Activités',
    title: 'Import en masse depuis un tableur',
    summary:
      'Les activités peuvent être importées en masse depuis un fichier CSV construit à partir du modèle à télécharger.',
    details: [
      '« Télécharger un modèle CSV » donne les colonnes attendues ; remplissez-le dans un tableur, enregistrez-le en CSV, puis importez-le avec « Importer depuis un CSV ».',
      'Les lignes en erreur sont signalées et ignorées ; les lignes valides sont importées.',
    ],
    keywords: ['csv', 'import', 'masse', 'tableur'],
  },
  {
    id: 'constraints-types',
    category: 'Contraintes',
    title: 'Types de contraintes et dur/souple',
    summary:
      "Une contrainte dure doit être respectée ; une contrainte souple est une préférence pesée par sa priorité. La case « Contrainte dure » fait passer une contrainte de l'une à l'autre.",
    details: [
      'Les indisponibilités (enseignant, classe, salle) sont absolues.',
      'Les limites (cours par jour, trous, heures consécutives, jours par semaine) sont pesées : la génération évite de les dépasser.',
      'Les préférences (créneaux souhaités) sont respectées autant que possible.',
      'Cochée, la case « Contrainte dure » interdit au générateur de placer une séance qui la violerait : une séance qui ne peut la respecter reste non placée, et le rapport de génération le signale.',
    ],
    keywords: ['dur', 'souple', 'indisponibilité', 'priorité'],
  },
  {
    id: 'attendance-daily',
    category: 'Gestion quotidienne',
    title: 'Suivi quotidien des absences',
    summary:
      "La page « Gestion quotidienne » montre par défaut (vue « Aujourd'hui ») les enseignants qui ont cours ce jour-là ; la vue « Tous » les montre tous.",
    details: [
      'Actions rapides sur chaque séance : « Marquer absent » sur une séance tenue, « Valider » sur une déclaration en attente, « Rattrapée » sur une absence validée.',
      "Une déclaration ne compte qu'une fois validée : en attente, ses heures sont « à valider » ; validée, une absence devient une absence à rattraper et une annulation retire la séance des heures dues.",
      'Une séance rattrapée compte comme réalisée.',
    ],
    keywords: ['absence', 'rattrapage', 'annulation', 'validation'],
  },
  {
    id: 'attendance-stats',
    category: 'Gestion quotidienne',
    title: "Statistiques d'assiduité",
    summary:
      'Le bouton « Statistiques » donne les heures dues, réalisées, perdues et en attente sur une période choisie.',
    details: [
      "Périodes : « Aujourd'hui », « Ce mois », « Personnalisée » (du … au …) ou « Année complète », c'est-à-dire toute l'année scolaire.",
      'Regroupement « Par enseignant », « Par matière » ou « Par mois », avec la répartition par motif.',
      "Les statistiques s'exportent en PDF.",
    ],
    keywords: ['statistiques', 'heures dues', 'heures perdues', 'rapport'],
  },
  {
    id: 'attendance-calendar',
    category: 'Gestion quotidienne',
    title: 'Calendrier scolaire',
    summary:
      "Le calendrier scolaire (bouton « Calendrier scolaire » de la gestion quotidienne) fixe les dates de début et de fin de l'année et ses périodes sans cours (vacances, jours fériés).",
    details: [
      "Seules les dates de cours entre le début et la fin de l'année, hors périodes sans cours, comptent comme heures dues.",
      'Sans ces dates, le suivi des heures et le quantum horaire restent désactivés.',
    ],
    keywords: ['année scolaire', 'vacances', 'jours fériés'],
  },
  {
    id: 'attendance-collective',
    category: 'Gestion quotidienne',
    title: 'Événement collectif',
    summary:
      "Un événement collectif annule d'un coup toutes les séances d'une journée pour un même motif (grève, jour férié, conseil de classe).",
    details: [
      "Portée : « Tout l'établissement », « Une classe / un groupe précis » ou « Un enseignant précis ».",
      'Chaque séance concernée reçoit une annulation avec le motif choisi.',
    ],
    keywords: ['grève', 'collectif', 'annulation groupée'],
  },
  {
    id: 'settings-timegrid',
    category: 'Paramètres',
    title: 'Grille horaire (jours et créneaux)',
    summary:
      "La grille horaire (paramètres, onglet « Grille horaire & vacations »), commune à tout l'établissement, définit les jours de cours et les créneaux de chaque jour.",
    details: [
      "« Générer la grille horaire » crée une journée type à partir d'une heure de début, d'une heure de fin et des pauses.",
      'Un créneau marqué « Pause » ne reçoit jamais de séance.',
      "Modifier la grille met l'emploi du temps en accord : les séances qui n'y tiennent plus deviennent non placées.",
    ],
    keywords: ['jours', 'créneaux', 'horaires', 'pause'],
  },
  {
    id: 'settings-vacations',
    category: 'Paramètres',
    title: 'Définir les vacations',
    summary:
      'Une vacation a un nom et des créneaux autorisés, cochés sur la grille ; on y rattache ensuite des classes.',
    details: [
      'Une vacation sans aucun créneau coché ne restreint rien.',
      "Une classe rattachée à une vacation n'a cours que sur ses créneaux.",
    ],
    keywords: ['vacation', 'matin', 'après-midi', 'rotation'],
  },
  {
    id: 'settings-project',
    category: 'Paramètres',
    title: 'Sauvegarder / charger un projet',
    summary:
      "Le projet entier s'enregistre dans un seul fichier « .tmxapp.json » avec « Enregistrer sous... » et se recharge avec « Ouvrir un projet » (paramètres, onglet « Projet & sauvegardes »).",
    details: [
      'En plus, chaque modification est enregistrée automatiquement et en continu.',
      'Un fichier de projet sert de copie de sauvegarde ou pour passer le travail à un autre poste.',
    ],
    keywords: ['sauvegarder', 'charger', 'fichier', 'backup'],
  },
  {
    id: 'search-global',
    category: 'Général',
    title: 'Recherche globale (Ctrl+K)',
    summary:
      'Ctrl+K (Cmd+K sur Mac) ouvre la recherche instantanée parmi les enseignants, classes, salles et matières.',
    details: [
      'Choisir un enseignant, une classe ou une salle ouvre directement sa fiche détail ; une matière ouvre la page des matières.',
      'La recherche fonctionne depuis toutes les pages, même dans un champ de saisie.',
    ],
    keywords: ['recherche', 'ctrl+k', 'raccourci'],
  },
  {
    id: 'undo-redo',
    category: 'Général',
    title: 'Annuler / Rétablir (Ctrl+Z / Ctrl+Y)',
    summary:
      'Ctrl+Z annule la dernière modification, Ctrl+Y la rétablit, sur tout le projet : ajouts, modifications, suppressions et générations.',
    details: ['Les boutons de la barre du haut font de même.'],
    keywords: ['annuler', 'rétablir', 'historique'],
  },
  {
    id: 'exports',
    category: 'Général',
    title: 'Imprimer, exporter en PDF ou en Word',
    summary:
      "« Imprimer » ouvre la fenêtre d'impression du système sur le document, en A4 paysage ; « Exporter en PDF » enregistre un fichier PDF à garder ou à envoyer ; « Télécharger en Word » donne un document que Word ouvre et permet de retoucher.",
    details: [
      "Où imprimer : le bouton « Imprimer » se trouve à côté de chaque bouton PDF — fiches des classes, des enseignants et des salles, grille de l'emploi du temps, vue d'un niveau, « Aperçu global », statistiques, registres du suivi quotidien, calendrier et plannings des surveillances.",
      "Un emploi du temps s'imprime tel qu'il s'affiche dans « Aperçu global » : la grille entière, une page par classe, enseignant ou salle. Les autres documents s'impriment page par page tels qu'ils sont en PDF.",
      'Les documents Word (« Télécharger en Word », sur les fiches des classes, des enseignants et des salles) reprennent la grille entière et se modifient dans Word avant impression.',
      "Chaque document porte le nom de l'établissement, la période concernée et un pied de page ; un document enregistré le confirme par « Document enregistré ».",
      'Le planning des évaluations se prépare dans Excel : « Télécharger le modèle Excel du planning des évaluations » donne le classeur à remplir, qui se réimporte ensuite.',
    ],
    keywords: ['imprimer', 'impression', 'imprimante', 'pdf', 'word', 'excel', 'export'],
  },
];

export const allCategories = 'Toutes' as const;

/** The articles of a category ("Toutes" for all) matching a query: case is ignored, accents are not. */
export function filterHelpArticles(
  articles: readonly HelpArticle[],
  query: string,
  category: HelpCategory | typeof allCategories,
): HelpArticle[] {
  const q = query.trim().toLowerCase();
  return articles.filter((article) => {
    if (category !== allCategories && article.category !== category) return false;
    if (q === '') return true;
    const texts = [article.title, article.summary, ...article.keywords, ...article.details];
    return texts.some((text) => text.toLowerCase().includes(q));
  });
}
