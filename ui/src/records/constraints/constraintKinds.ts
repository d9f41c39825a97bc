import { BookOpen, DoorOpen, Landmark, ListTodo, School, Users, type LucideIcon } from 'lucide-react';

import type { ConstraintKindName } from '../../lib/documentTypes';

export type Domain = 'general' | 'teachers' | 'classes' | 'subjects' | 'rooms' | 'activities';

/** What a rule is about, and the field that names it. */
export type Target = 'none' | 'teacher' | 'studentSet' | 'room' | 'subject' | 'subjects' | 'activityPair';

/** The number of a rule: its field and the label of its input. */
export interface NumberParam {
  field: 'max' | 'min' | 'min_gaps' | 'min_days_off' | 'days';
  label: string;
  /** What a new form holds for this kind, when not the form's "6". */
  opensWith?: string;
}

export interface KindRow {
  name: ConstraintKindName;
  label: string;
  target: Target;
  description: string;
  /** Whether the form shows the "Contrainte dure" box. */
  hardBox: boolean;
  /** A preference by its own description: it opens soft. Every other kind opens hard. */
  opensSoft?: true;
  /** A slot list and the heading of its table. */
  slots?: string;
  number?: NumberParam;
  /** The day choice "Jour". */
  day?: boolean;
  /** A period choice: its field and its label. */
  period?: { field: 'period' | 'last_period'; label: string };
}

export const domains: readonly { key: Domain; label: string; hint: string; icon: LucideIcon }[] = [
  {
    key: 'general',
    label: 'Règles générales',
    hint: "S'appliquent à tout l'établissement en une seule ligne",
    icon: Landmark,
  },
  {
    key: 'teachers',
    label: 'Enseignants',
    hint: "Disponibilités, charge journalière et rythme d'un ou plusieurs enseignants",
    icon: Users,
  },
  { key: 'classes', label: 'Classes', hint: 'Disponibilités et rythme des classes ou groupes', icon: School },
  {
    key: 'subjects',
    label: 'Matières',
    hint: 'Journées pédagogiques et horaires propres à une matière',
    icon: BookOpen,
  },
  { key: 'rooms', label: 'Salles', hint: 'Disponibilité des salles et terrains', icon: DoorOpen },
  { key: 'activities', label: 'Cours', hint: 'Relations entre deux cours précis', icon: ListTodo },
];

const holes = "Maximum d'heures creuses par jour (0 = aucune)";
const toBlock = 'Créneaux à bloquer';
const toAvoid = 'Créneaux à éviter';

/**
 * The 30 kinds the constraints page creates, in the order of its "Type" filter. The form, the
 * filters, the summaries and the JSON sent all read this table.
 */
export const kindRows: readonly KindRow[] = [
  {
    name: 'SubjectTeachersDayOff',
    label: 'Journée pédagogique par matière',
    target: 'subjects',
    hardBox: true,
    day: true,
    description:
      'Aucun cours ce jour-là pour tous les enseignants des matières cochées (ex. Maths, PC, SVT le mardi). Une seule ligne, appliquée automatiquement à chaque enseignant concerné.',
  },
  {
    name: 'AllTeachersMinDaysOff',
    label: 'Jour(s) libre(s) pour tous les enseignants',
    target: 'none',
    hardBox: true,
    // One day off leaves a usable week; the form's "6" would leave none on a six-day week.
    number: {
      field: 'min_days_off',
      label: 'Nombre minimum de jours sans cours par enseignant',
      opensWith: '1',
    },
    description: 'Chaque enseignant garde au moins ce nombre de jours sans cours dans la semaine.',
  },
  {
    name: 'AllTeachersMinHoursPerDay',
    label: 'Pas de journée trop courte (tous les enseignants)',
    target: 'none',
    hardBox: true,
    number: {
      field: 'min',
      label: "Minimum d'heures les jours où l'enseignant vient (2 = jamais une heure isolée)",
      opensWith: '2',
    },
    description: "Évite qu'un enseignant vienne pour une seule heure dans la journée.",
  },
  {
    name: 'AllTeachersMaxHolesPerDay',
    label: 'Heures creuses max (tous les enseignants)',
    target: 'none',
    hardBox: true,
    number: { field: 'max', label: holes },
    description:
      "Limite les heures vides entre deux cours d'un même enseignant, pour tout le monde à la fois.",
  },
  {
    name: 'AllClassesMaxHolesPerDay',
    label: 'Heures creuses max (toutes les classes)',
    target: 'none',
    hardBox: true,
    number: { field: 'max', label: holes },
    description:
      "Limite les heures vides entre deux cours d'une même classe, pour toutes les classes à la fois.",
  },
  {
    name: 'DayEndsAfterPeriod',
    label: 'Fin des cours un jour donné (ex. vendredi 13h)',
    target: 'none',
    hardBox: true,
    day: true,
    period: { field: 'last_period', label: 'Dernier créneau de cours ce jour-là' },
    description:
      'Plus aucun cours après le créneau choisi ce jour-là, pour toutes les classes (ex. vendredi : fin à 13h).',
  },
  {
    name: 'AllClassesAvoidSlots',
    label: 'Créneaux à éviter pour toutes les classes',
    target: 'none',
    hardBox: true,
    slots: toAvoid,
    description:
      'Créneaux que toutes les classes doivent éviter (ex. samedi après 12h) — en souple, utilisés seulement si nécessaire.',
  },
  {
    name: 'SubjectOnlyBeforePeriod',
    label: 'Matière uniquement avant une heure (ex. EPS le matin)',
    target: 'subject',
    hardBox: true,
    period: { field: 'period', label: 'Uniquement avant ce créneau' },
    description: "Cette matière n'a lieu qu'avant le créneau choisi (ex. EPS uniquement le matin).",
  },
  {
    name: 'TeacherStartsAtPeriod',
    label: "Enseignant à partir d'une heure",
    target: 'teacher',
    hardBox: true,
    period: { field: 'period', label: 'Premier créneau autorisé' },
    description:
      'Cet enseignant ne commence jamais avant le créneau choisi, chaque jour (ex. à partir de 10h).',
  },
  {
    name: 'TeacherConsecutiveDays',
    label: 'Enseignant sur des jours successifs',
    target: 'teacher',
    hardBox: true,
    number: {
      field: 'days',
      label: 'Nombre de jours successifs (ex. 4 = du lundi au jeudi, ou du mardi au vendredi)',
    },
    description:
      'Cet enseignant vient sur des jours qui se suivent, sans jour vide entre deux jours de présence.',
  },
  {
    name: 'TeacherSameClassOncePerDay',
    label: 'Un enseignant ne voit pas la même classe 2 fois par jour',
    target: 'none',
    hardBox: true,
    description:
      'Un enseignant ne retrouve pas la même classe deux fois dans la même journée pour deux cours différents.',
  },
  {
    name: 'OneHourBlocksFromPeriod',
    label: "Cours d'une heure en fin de journée",
    target: 'none',
    hardBox: true,
    period: { field: 'period', label: 'À partir de ce créneau' },
    description: "Les séances d'une heure sont placées à partir du créneau choisi (en fin de journée).",
  },
  {
    name: 'TeacherNotAvailable',
    label: 'Indisponibilité enseignant',
    target: 'teacher',
    hardBox: false,
    slots: toBlock,
    description: 'Bloque des créneaux précis où cet enseignant ne peut pas être mobilisé.',
  },
  {
    name: 'StudentSetNotAvailable',
    label: 'Indisponibilité classe/groupe',
    target: 'studentSet',
    hardBox: false,
    slots: toBlock,
    description: 'Bloque des créneaux précis où cette classe/groupe ne peut pas avoir cours.',
  },
  {
    name: 'RoomNotAvailable',
    label: 'Indisponibilité salle',
    target: 'room',
    hardBox: false,
    slots: toBlock,
    description: 'Bloque des créneaux précis où cette salle est indisponible (travaux, réunion...).',
  },
  {
    name: 'MaxActivitiesPerDayTeacher',
    label: 'Max heures/jour (enseignant)',
    target: 'teacher',
    hardBox: true,
    number: { field: 'max', label: "Maximum d'heures par jour" },
    description: 'Empêche de surcharger une seule journée de cet enseignant.',
  },
  {
    name: 'MaxActivitiesPerDayStudentSet',
    label: 'Max heures/jour (classe)',
    target: 'studentSet',
    hardBox: true,
    number: { field: 'max', label: "Maximum d'heures par jour" },
    description: 'Empêche de surcharger une seule journée de cette classe.',
  },
  {
    name: 'MinGapsBetweenActivitiesTeacher',
    label: 'Écart minimum entre cours (enseignant)',
    target: 'teacher',
    hardBox: true,
    number: { field: 'min_gaps', label: 'Écart minimum requis (nombre de créneaux)' },
    description:
      'IMPOSE un nombre minimum de créneaux libres entre deux cours de cet enseignant le même jour (ex: temps de correction). Augmente les trous, ne les évite pas.',
  },
  {
    name: 'MaxHolesPerDayTeacher',
    label: 'Max trous/jour (enseignant)',
    target: 'teacher',
    hardBox: true,
    number: { field: 'max', label: 'Maximum de trous (créneaux vides) par jour' },
    description:
      "ÉVITE les créneaux vides entre deux cours de cet enseignant dans la même journée, pour ne pas le faire rester à l'école sans cours avant la descente.",
  },
  {
    name: 'MaxHolesPerDayStudentSet',
    label: 'Max trous/jour (classe)',
    target: 'studentSet',
    hardBox: true,
    number: { field: 'max', label: 'Maximum de trous (créneaux vides) par jour' },
    description: 'Évite les créneaux vides entre deux cours de cette classe dans la même journée.',
  },
  {
    name: 'TeacherMaxDaysPerWeek',
    label: 'Max jours travaillés/semaine (enseignant)',
    target: 'teacher',
    hardBox: true,
    number: { field: 'max', label: 'Maximum de jours par semaine' },
    description: 'Limite le nombre de jours différents où cet enseignant vient dans la semaine.',
  },
  {
    name: 'StudentSetMaxDaysPerWeek',
    label: 'Max jours de cours/semaine (classe)',
    target: 'studentSet',
    hardBox: true,
    number: { field: 'max', label: 'Maximum de jours de cours par semaine' },
    description: 'Limite le nombre de jours différents où cette classe a cours dans la semaine.',
  },
  {
    name: 'MinActivitiesPerDayTeacher',
    label: 'Min heures/jour si présent (enseignant)',
    target: 'teacher',
    hardBox: true,
    number: { field: 'min', label: "Minimum d'heures les jours où il/elle vient" },
    description: "Évite qu'un jour où l'enseignant vient, il n'ait qu'une seule heure isolée.",
  },
  {
    name: 'MinActivitiesPerDayStudentSet',
    label: 'Min heures/jour si présent (classe)',
    target: 'studentSet',
    hardBox: true,
    number: { field: 'min', label: "Minimum d'heures les jours où la classe a cours" },
    description: "Évite qu'un jour où la classe a cours, elle n'ait qu'une seule heure isolée.",
  },
  {
    name: 'MaxConsecutiveHoursTeacher',
    label: "Max heures d'affilée sans pause (enseignant)",
    target: 'teacher',
    hardBox: true,
    number: { field: 'max', label: "Maximum d'heures consécutives sans créneau libre" },
    description:
      "Limite le nombre d'heures d'affilée sans le moindre créneau libre — différent de « Max trous/jour », qui lui autorise un enchaînement long tant qu'il n'y a pas de trou ailleurs dans la journée.",
  },
  {
    name: 'MaxConsecutiveHoursStudentSet',
    label: "Max heures d'affilée sans pause (classe)",
    target: 'studentSet',
    hardBox: true,
    number: { field: 'max', label: "Maximum d'heures consécutives sans créneau libre" },
    description: "Limite le nombre d'heures d'affilée sans le moindre créneau libre pour cette classe.",
  },
  {
    name: 'SubjectAvoidSlots',
    label: 'Créneaux à éviter (matière)',
    target: 'subject',
    hardBox: true,
    opensSoft: true,
    slots: toBlock,
    description:
      'Préférence horaire pour toute une matière, tous enseignants et classes confondus (ex: pas de sport juste après le déjeuner, pas de maths en dernière heure).',
  },
  {
    name: 'TeacherAvoidSlots',
    label: 'Préférence horaire (enseignant)',
    target: 'teacher',
    hardBox: true,
    opensSoft: true,
    slots: toAvoid,
    description:
      "Préférence horaire pour cet enseignant en particulier — contrairement à « Indisponibilité », ce n'est pas absolu : le générateur essaiera d'éviter ces créneaux mais les utilisera plutôt que de laisser un cours non placé.",
  },
  {
    name: 'StudentSetAvoidSlots',
    label: 'Préférence horaire (classe)',
    target: 'studentSet',
    hardBox: true,
    opensSoft: true,
    slots: toAvoid,
    description:
      'Préférence horaire pour cette classe/groupe en particulier — non absolue, contrairement à « Indisponibilité ».',
  },
  {
    name: 'ActivitiesNotSameDay',
    label: 'Deux activités pas le même jour',
    target: 'activityPair',
    hardBox: true,
    opensSoft: true,
    description:
      'Préférence pour que deux activités précises (ex: deux évaluations) tombent sur des jours différents de la semaine.',
  },
];

/** The order in which the form lists each domain's kinds. */
const domainKinds: Record<Domain, ConstraintKindName[]> = {
  general: [
    'AllTeachersMinDaysOff',
    'AllTeachersMinHoursPerDay',
    'AllTeachersMaxHolesPerDay',
    'AllClassesMaxHolesPerDay',
    'DayEndsAfterPeriod',
    'AllClassesAvoidSlots',
    'TeacherSameClassOncePerDay',
    'OneHourBlocksFromPeriod',
  ],
  teachers: [
    'TeacherNotAvailable',
    'TeacherAvoidSlots',
    'TeacherStartsAtPeriod',
    'TeacherConsecutiveDays',
    'TeacherMaxDaysPerWeek',
    'MaxActivitiesPerDayTeacher',
    'MinActivitiesPerDayTeacher',
    'MaxHolesPerDayTeacher',
    'MaxConsecutiveHoursTeacher',
    'MinGapsBetweenActivitiesTeacher',
  ],
  classes: [
    'StudentSetNotAvailable',
    'StudentSetAvoidSlots',
    'MaxActivitiesPerDayStudentSet',
    'MinActivitiesPerDayStudentSet',
    'MaxHolesPerDayStudentSet',
    'StudentSetMaxDaysPerWeek',
    'MaxConsecutiveHoursStudentSet',
  ],
  subjects: ['SubjectTeachersDayOff', 'SubjectOnlyBeforePeriod', 'SubjectAvoidSlots'],
  rooms: ['RoomNotAvailable'],
  activities: ['ActivitiesNotSameDay'],
};

const rowByName = new Map(kindRows.map((row) => [row.name, row]));

const domainByName = new Map<ConstraintKindName, Domain>(
  (Object.keys(domainKinds) as Domain[]).flatMap((domain) =>
    domainKinds[domain].map((name) => [name, domain]),
  ),
);

/** The table's row of a kind; undefined for the two kinds edited on the teacher page only. */
export function kindRow(name: ConstraintKindName): KindRow | undefined {
  return rowByName.get(name);
}

/** The kinds of a domain in the form's order. */
export function kindsOfDomain(domain: Domain): KindRow[] {
  return domainKinds[domain].map((name) => rowByName.get(name)!);
}

/** The number a new form holds for a kind. */
export const openingNumber = (name: ConstraintKindName) => kindRow(name)?.number?.opensWith ?? '6';

/** The hardness a kind opens with: soft for a preference, hard for every other kind. */
export const opensHard = (name: ConstraintKindName) => kindRow(name)?.opensSoft !== true;

/** The domain of a kind; a kind no domain lists counts as general. */
export function domainOf(name: ConstraintKindName): Domain {
  return domainByName.get(name) ?? 'general';
}
