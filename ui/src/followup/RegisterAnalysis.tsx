import { useState } from 'react';

import { TextField } from '../kit/TextField';
import { todayDate } from '../lib/civilDate';
import type { Institution } from '../lib/documentTypes';
import { overallRow, rowsByMonth, rowsBySubject } from '../lib/followUpReport';
import { HoursTable } from './HoursTable';
import { rangeOf, type RangeChoice, type RangeKind } from './reportRange';
import { Segmented } from './Segmented';

/** A teacher's hours by month or by subject over the year, a month or a chosen range. */
export function RegisterAnalysis({ project, teacherId }: { project: Institution; teacherId: string }) {
  const [grouping, setGrouping] = useState<'month' | 'subject'>('month');
  const [range, setRange] = useState<RangeChoice>({
    kind: 'year',
    today: todayDate(),
    month: todayDate().slice(0, 7),
    from: '',
    to: '',
  });
  const filter = { teacherId, range: rangeOf(range) };
  const rows = grouping === 'month' ? rowsByMonth(project, filter) : rowsBySubject(project, filter);
  const set = (change: Partial<RangeChoice>) => setRange({ ...range, ...change });
  return (
    <section className="flex flex-col gap-3">
      <h3 className="font-semibold text-primary">Analyse par période</h3>
      <div className="flex flex-wrap items-end gap-3">
        <Segmented
          label="Regroupement"
          value={grouping}
          onChange={setGrouping}
          options={[
            { value: 'month', label: 'Par mois' },
            { value: 'subject', label: 'Par matière' },
          ]}
        />
        <Segmented<RangeKind>
          label="Période"
          value={range.kind}
          onChange={(kind) => set({ kind })}
          options={[
            { value: 'year', label: 'Année complète' },
            { value: 'month', label: 'Un mois' },
            { value: 'custom', label: 'Personnalisée' },
          ]}
        />
        {range.kind === 'month' && (
          <TextField label="Mois" type="month" value={range.month} onChange={(month) => set({ month })} />
        )}
        {range.kind === 'custom' && (
          <>
            <TextField label="Du" type="date" value={range.from} onChange={(from) => set({ from })} />
            <TextField label="Au" type="date" value={range.to} onChange={(to) => set({ to })} />
          </>
        )}
      </div>
      <HoursTable
        heading={grouping === 'month' ? 'Mois' : 'Matière'}
        rows={rows}
        total={overallRow(project, filter)}
      />
    </section>
  );
}
