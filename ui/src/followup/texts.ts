import type { AttendanceReason } from '../lib/documentTypes';
import type { SessionStatus } from '../lib/followUp/followUp';
import type { BadgeVariant } from '../kit/Badge';

export const statusLabels: Record<SessionStatus, string> = {
  Held: 'Tenue',
  Upcoming: 'À venir',
  Absent: 'Absence',
  MadeUp: 'Rattrapée',
  Cancelled: 'Annulée',
};

export const statusBadges: Record<SessionStatus, BadgeVariant> = {
  Held: 'good',
  Upcoming: 'neutral',
  Absent: 'critical',
  MadeUp: 'warning',
  Cancelled: 'neutral',
};

export const reasonLabels: Record<AttendanceReason, string> = {
  PersonalLeave: 'Congé personnel',
  Strike: 'Grève',
  Exam: 'Évaluation / Examen',
  Visit: 'Visite / Inspection',
  Incident: 'Incident',
  Death: 'Décès',
  Council: 'Conseil de classe',
  Holiday: 'Fête / Férié exceptionnel',
  Other: 'Autre',
};

/** Every reason, in the order the choices offer them. */
export const allReasons = Object.keys(reasonLabels) as AttendanceReason[];

/** A collective event is never a personal leave. */
export const collectiveReasons = allReasons.filter((reason) => reason !== 'PersonalLeave');

/** The status filters after "Tous" (or "Tous les statuts"). */
export const statusFilters: { value: SessionStatus; label: string }[] = [
  { value: 'Held', label: 'Tenues' },
  { value: 'Upcoming', label: 'À venir' },
  { value: 'Absent', label: 'Absences' },
  { value: 'MadeUp', label: 'Rattrapées' },
  { value: 'Cancelled', label: 'Annulées' },
];

export const cancelDeclarationTitle = 'Annuler cette déclaration';
export const failurePrefix = 'Échec : ';
