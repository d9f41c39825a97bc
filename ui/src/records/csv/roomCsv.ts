import { commandClient } from '../../lib/commandClient';
import { asStoredWhole, readDecimalWithComma } from '../shared/numbers';
import { nameKey, quoted, type CsvFormat } from './csvFormat';

export interface RoomRow {
  name: string;
  capacity: number;
  roomType: string | null;
  isShared: boolean;
}

const yes = new Set(['oui', 'yes', 'true', '1']);

export const roomCsv: CsvFormat<RoomRow> = {
  fields: [
    { aliases: ['nom'], defaultColumn: 1 },
    { aliases: ['capacite'], defaultColumn: 2 },
    { aliases: ['type'], defaultColumn: 3 },
    { aliases: ['partagee', 'partage'], defaultColumn: 4 },
  ],
  isHeader: (cells) => cells.some((cell) => cell.includes('nom')),
  readRow: ([name, capacityCell, type, shared]) => {
    const errors: string[] = [];
    if (name === '') errors.push('Nom manquant');
    let capacity = 0;
    if (capacityCell === '') errors.push('Capacité manquante');
    else {
      const read = asStoredWhole(readDecimalWithComma(capacityCell));
      if (read === null) {
        errors.push(`Capacité invalide (${quoted(capacityCell)}) — attendu un nombre, ex: 45`);
      } else capacity = read;
    }
    return {
      value: { name, capacity, roomType: type || null, isShared: yes.has(shared.toLowerCase()) },
      errors,
    };
  },
  sameness: {
    isName: true,
    ofRow: (row) => nameKey(row.name),
    ofProject: (project) => project.rooms.map((room) => nameKey(room.name)),
  },
  template: {
    fileName: 'modele-salles.csv',
    note: 'Nom et Capacité (obligatoires) ; Type (optionnel, regroupe des salles interchangeables) ; Partagée : "oui" ou "non".',
    header: 'Nom;Capacité;Type;Partagée',
    rows: ['Salle 12;45;;non', 'Labo Informatique A;30;Informatique;oui', 'Terrain de sport;60;Sport;oui'],
  },
  preview: {
    title: 'Importer des salles depuis un CSV',
    columns: ['Ligne', 'Nom', 'Capacité', 'Type', 'Partagée', 'Statut'],
    cells: (row) => [row.name, String(row.capacity), row.roomType ?? '', row.isShared ? 'Oui' : 'Non'],
    noun: ' salle(s)',
  },
  importSteps: (rows) =>
    rows.map((row) => () => commandClient.addRoom(row.name, row.capacity, row.isShared, row.roomType, null)),
};
