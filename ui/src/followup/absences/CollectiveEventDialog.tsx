import { Megaphone } from 'lucide-react';
import { useState } from 'react';

import { Modal } from '../../kit/Modal';
import type { Institution } from '../../lib/documentTypes';
import { collectiveGroups } from './bulkTargets';
import { CollectiveDeclare } from './CollectiveDeclare';
import { CollectiveManage } from './CollectiveManage';
import { Segmented } from '../Segmented';

interface CollectiveEventDialogProps {
  project: Institution;
  day: string;
  onClose: () => void;
}

export function CollectiveEventDialog({ project, day, onClose }: CollectiveEventDialogProps) {
  const [tab, setTab] = useState<'declare' | 'manage'>('declare');
  const groupCount = collectiveGroups(project).length;
  return (
    <Modal open onClose={onClose} title="Événement collectif" icon={Megaphone} size="lg">
      <div className="flex flex-col gap-4">
        <Segmented
          label="Événement collectif"
          value={tab}
          onChange={setTab}
          options={[
            { value: 'declare', label: 'Déclarer' },
            { value: 'manage', label: groupCount > 0 ? `Gérer (${groupCount})` : 'Gérer' },
          ]}
        />
        {tab === 'declare' ? (
          <CollectiveDeclare project={project} initialDate={day} onClose={onClose} />
        ) : (
          <CollectiveManage project={project} />
        )}
      </div>
    </Modal>
  );
}
