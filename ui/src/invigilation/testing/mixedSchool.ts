import type { Activity, Subject } from '../../lib/documentTypes';
import { examSchool, room, studentSet, teacher } from './examSchool';

const subject = (id: string, name: string, short_name: string): Subject => ({
  id,
  name,
  short_name,
  color: '#2a78d6',
  hours_by_level: {},
});

/** The class names of each level, as a mixed school writes them. */
const classNames: [level: string, classes: string[]][] = [
  ['Sixième', ['Six 1', 'Six 2', 'Six 3', 'Six 4']],
  ['Cinquième', ['Cin 1', 'Cin 2', 'Cin 3', 'Cin 4']],
  ['Quatrième', ['Qua 1', 'Qua 2', 'Qua 3']],
  ['Troisième', ['Tro 1', 'Tro 2', 'Tro 3']],
  ['Seconde', ['Sec L1', 'Sec L2', 'Sec S1', 'Sec S2', 'Sec S3']],
  ['Première', ['Pre L1', 'Pre L2', 'Pre S1', 'Pre S2', 'Pre S3']],
  ['Terminale', ['Ter L1', 'Ter L2', 'Ter S1', 'Ter S2', 'Ter S3']],
];

/** "Qua 1" → "qua-1": the id of a class of the mixed school. */
export const classId = (name: string) => name.toLowerCase().replace(' ', '-');

/**
 * A CEM and lycée in one establishment: 29 classes named « Six 1 » … « Ter S3 » (6 of series L, 9
 * of series S), 32 rooms, the subjects of the compositions, and the LV2 of Qua 1 and Qua 2 taught
 * in one option group (Espagnol and Arabe at the same hours, each to its own group of pupils).
 */
export function mixedSchool() {
  const sets = classNames.flatMap(([level, classes], index) => [
    studentSet(`level-${index}`, level, 'Year'),
    ...classes.map((name) => studentSet(classId(name), name, 'Class', `level-${index}`, 45)),
  ]);
  const lv2Group = (id: string, name: string) => ({
    ...studentSet(id, name, 'Group', null, 30),
    member_class_ids: ['qua-1', 'qua-2'],
  });
  const lv2 = (id: string, subject_id: string, group: string): Activity => ({
    id,
    subject_id,
    teacher_ids: [],
    student_set_ids: [group],
    room_id: null,
    preferred_room_ids: [],
    blocks: [{ duration: 2, relation: 'Free', locked_slot: null }],
    option_group_id: 'lv2-qua',
  });
  return examSchool({
    name: 'CEM-Lycée de Kaffrine',
    time_grid: { days: ['Lundi', 'Mardi', 'Mercredi', 'Jeudi', 'Vendredi'], periods: [] },
    student_sets: [...sets, lv2Group('esp-qua', 'Espagnol Qua 1-2'), lv2Group('ar-qua', 'Arabe Qua 1-2')],
    rooms: Array.from({ length: 32 }, (_, at) => room(`r${at + 1}`, `Salle ${at + 1}`, 50)),
    subjects: [
      subject('fr', 'Français', 'FR'),
      subject('maths', 'Mathématiques', 'MATH'),
      subject('ang', 'Anglais', 'ANG'),
      subject('hg', 'Histoire-Géographie', 'HG'),
      subject('svt', 'Sciences de la Vie et de la Terre', 'SVT'),
      subject('pc', 'Physique-Chimie', 'PC'),
      subject('esp', 'Espagnol', 'ESP'),
      subject('ar', 'Arabe', 'AR'),
      subject('philo', 'Philosophie', 'PHILO'),
    ],
    activities: [lv2('lv2-esp', 'esp', 'esp-qua'), lv2('lv2-ar', 'ar', 'ar-qua')],
    teachers: [teacher('t1', 'Awa Diop'), teacher('t2', 'Moussa Fall'), teacher('t3', 'Awa Diop')],
  });
}
