import { CalendarClock, Undo2 } from 'lucide-react';
import { useState } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { Modal } from '../../kit/Modal';
import { TextField } from '../../kit/TextField';
import { daysBetween, todayDate } from '../../lib/followUp/civilDate';
import type { Institution } from '../../lib/documentTypes';
import type { FollowUpSession } from '../../lib/followUp/followUp';
import { cancelDeclaration } from '../changes';
import { PageBar, pageOf } from '../PageBar';
import type { AbsenceToMakeUp, PageFigures } from '../pageFigures';
import { nameMatches, projectNames, sessionLine } from '../sessionView';
import { cancelDeclarationTitle } from '../texts';

interface AbsencesDialogProps {
  project: Institution;
  figures: PageFigures;
  onMakeUp: (session: FollowUpSession) => void;
  onClose: () => void;
}

const entriesPerPage = 10;
/** An absence this many days old or older is overdue. */
export const overdueDays = 14;

/**
 * "Aujourd'hui" for an absence of today, else its age in days ("dans 3 j" for one declared ahead);
 * overdue from 14 days on.
 */
export function absenceAge(date: string, today: string): { text: string; overdue: boolean } {
  const days = daysBetween(date, today) ?? 0;
  const text = days === 0 ? "Aujourd'hui" : days < 0 ? `dans ${-days} j` : `${days} j`;
  return { text, overdue: days >= overdueDays };
}

export function AbsencesDialog({ project, figures, onMakeUp, onClose }: AbsencesDialogProps) {
  const [search, setSearch] = useState('');
  const [page, setPage] = useState(0);
  const names = projectNames(project);
  const today = todayDate();
  const matches = ({ teacher, session }: AbsenceToMakeUp) =>
    [teacher.name, names.subjectName(session.activityId), names.classNames(session.activityId)].some((text) =>
      nameMatches(text, search),
    );
  const entries = figures.absencesToMakeUp.filter(matches);
  const paged = pageOf(entries, page, entriesPerPage);
  const searchFor = (text: string) => {
    setSearch(text);
    setPage(0);
  };
  return (
    <Modal open onClose={onClose} title="Absences à rattraper" icon={CalendarClock} size="xl">
      <div className="flex flex-col gap-4">
        <p className="text-sm text-secondary">
          Toutes les absences signalées et jamais rattrapées, tous enseignants confondus, des plus anciennes
          aux plus récentes — pour agir sans avoir à vérifier vous-même lesquelles sont dépassées.
        </p>
        {figures.absencesToMakeUp.length === 0 ? (
          <EmptyState
            title="Rien à rattraper"
            description="Toutes les absences déclarées ont été rattrapées ou annulées."
          />
        ) : (
          <>
            <div className="flex items-end gap-2">
              <div className="flex-1">
                <TextField
                  value={search}
                  onChange={searchFor}
                  placeholder="Rechercher un enseignant, une matière, une classe..."
                />
              </div>
              <Button variant="ghost" onClick={() => searchFor('')}>
                Effacer
              </Button>
            </div>
            {entries.length === 0 ? (
              <EmptyState title="Aucun résultat" description="Rien pour cette recherche." />
            ) : (
              <ul className="divide-y divide-line rounded-lg border border-line">
                {paged.entries.map(({ teacher, session }) => {
                  const age = absenceAge(session.date, today);
                  return (
                    <li
                      key={`${teacher.id}-${session.exceptionId}`}
                      className="flex items-center gap-3 px-4 py-2"
                    >
                      <div className="min-w-0 flex-1">
                        <div className="flex items-center gap-2 text-sm font-medium text-primary">
                          {teacher.name}
                          <Badge variant={age.overdue ? 'critical' : 'warning'}>{age.text}</Badge>
                        </div>
                        <div className="truncate text-xs text-muted">{sessionLine(project, session)}</div>
                      </div>
                      <Button size="sm" variant="secondary" onClick={() => onMakeUp(session)}>
                        Rattraper
                      </Button>
                      <IconButton
                        icon={Undo2}
                        size="sm"
                        variant="danger"
                        title={cancelDeclarationTitle}
                        onClick={() => void cancelDeclaration(session.exceptionId!)}
                      />
                    </li>
                  );
                })}
              </ul>
            )}
            <PageBar
              page={paged.page}
              pageCount={paged.pageCount}
              suffix={` — ${entries.length} au total`}
              onPage={setPage}
            />
          </>
        )}
      </div>
    </Modal>
  );
}
