import { ArchiveRestore, FolderOpen, HardDrive, Save, Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { Modal } from '../../kit/Modal';
import { commandClient } from '../../lib/commandClient';
import type { BackupEntry } from '../../lib/commandAnswers';
import { confirmBox } from '../../lib/confirmBox';
import type { Institution } from '../../lib/documentTypes';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { openFileDialog, saveFileDialog } from '../../lib/host/window';
import { useProject } from '../shared/useProject';
import { backupContents, backupTime, openQuestion, restoreQuestion } from './replaceQuestions';
import { FlashLine, useFlash } from './useFlash';

const projectFilter = [{ name: 'Projet VORNE', extensions: ['tmxapp.json', 'json'] }];

/** Runs one project action: null when it failed, after the toast made of its prefix and the text. */
async function attempt<T>(action: () => Promise<T>, failurePrefix: string): Promise<T | null> {
  try {
    return await action();
  } catch (reason) {
    toastStore.getState().push(`${failurePrefix}${rejectionText(reason)}`, 'error');
    return null;
  }
}

const take = (project: Institution) => projectStore.getState().setInstitution(project);
/** A project read from a file: undo must not bring back the one it replaced. */
const takeFromFile = (project: Institution) =>
  projectStore.getState().setInstitution(project, { newHistory: true });

export function ProjectTab() {
  const { project } = useProject();
  const [flash, showFlash] = useFlash();
  const [cleaning, setCleaning] = useState<'asking' | 'working' | null>(null);
  const [backups, setBackups] = useState<BackupEntry[]>([]);
  const [restoring, setRestoring] = useState<string | null>(null);

  useEffect(() => {
    commandClient.listBackups().then(setBackups, () => setBackups([]));
  }, []);
  // Asked again once a restore or an open kept the project it replaced; a failure keeps the list.
  const listBackups = () => commandClient.listBackups().then(setBackups, () => {});

  const saveAs = async () => {
    const path = await attempt(
      () => saveFileDialog(projectFilter, `${project.name || 'emploi-du-temps'}.tmxapp.json`),
      "Échec de l'enregistrement : ",
    );
    if (path === null) return;
    if (
      (await attempt(
        () => commandClient.saveProject(path).then(() => true),
        "Échec de l'enregistrement : ",
      )) !== null
    ) {
      showFlash('Projet enregistré avec succès.');
    }
  };

  const open = async () => {
    const path = await attempt(() => openFileDialog(projectFilter), 'Échec du chargement : ');
    if (path === null) return;
    // Read first only to name the school and year it holds in the question; the open reads it again.
    const text = await commandClient.readTextFile(path).catch(() => null);
    if (
      !(await confirmBox(openQuestion(project, path, text), {
        confirmLabel: 'Ouvrir',
        title: 'Ouvrir un projet',
      }))
    )
      return;
    const loaded = await attempt(() => commandClient.loadProject(path), 'Échec du chargement : ');
    if (loaded === null) return;
    takeFromFile(loaded);
    void listBackups();
    showFlash('Projet chargé avec succès.');
  };

  const clean = async () => {
    setCleaning('working');
    const emptied = await attempt(() => commandClient.resetProject(), 'Échec du nettoyage : ');
    setCleaning(null);
    if (emptied === null) return;
    take(emptied);
    showFlash('Données nettoyées : enseignants, classes, matières et emploi du temps sont vides.', 4000);
  };

  const restore = async (backup: BackupEntry) => {
    if (
      !(await confirmBox(restoreQuestion(project, backup), {
        confirmLabel: 'Restaurer',
        title: 'Restaurer une sauvegarde',
      }))
    )
      return;
    setRestoring(backup.filename);
    const restored = await attempt(
      () => commandClient.restoreBackup(backup.filename),
      'Échec de la restauration : ',
    );
    setRestoring(null);
    if (restored === null) return;
    takeFromFile(restored);
    void listBackups();
    showFlash('Sauvegarde restaurée avec succès.');
  };

  return (
    <div className="space-y-6">
      <Card title="Projet" icon={HardDrive} accent="#52525b">
        <div className="space-y-4 p-5">
          <p className="text-sm text-secondary">
            Enregistrez ou rechargez l'ensemble des données de l'établissement dans un fichier.
          </p>
          <div className="flex flex-wrap gap-2">
            <Button variant="secondary" onClick={() => void saveAs()}>
              <Save size={16} aria-hidden="true" />
              Enregistrer sous...
            </Button>
            <Button variant="secondary" onClick={() => void open()}>
              <FolderOpen size={16} aria-hidden="true" />
              Ouvrir un projet
            </Button>
            <Button variant="danger" onClick={() => setCleaning('asking')}>
              <Trash2 size={16} aria-hidden="true" />
              Nettoyer les données
            </Button>
          </div>
          <FlashLine text={flash} />
        </div>
      </Card>
      <Card title="Sauvegardes automatiques" icon={ArchiveRestore} accent="#52525b">
        <p className="px-5 pt-4 text-sm text-secondary">
          En plus de la sauvegarde continue en arrière-plan, VORNE garde jusqu'à 10 points de restauration
          horodatés (un au maximum toutes les 30 minutes) — un filet de sécurité distinct si jamais la session
          en cours devait être restaurée. Une copie supplémentaire, toujours la plus récente, est aussi
          maintenue automatiquement dans{' '}
          <code className="rounded bg-surface-2 px-1">~/VORNE-Sauvegardes/</code> — facile à copier vous-même
          sur une clé USB.
        </p>
        {backups.length === 0 ? (
          <EmptyState
            title="Aucune sauvegarde pour l'instant"
            description="Un premier point de restauration apparaîtra après 30 minutes d'utilisation."
          />
        ) : (
          <ul className="mt-3 divide-y divide-line border-t border-line">
            {backups.map((backup) => (
              <li key={backup.filename} className="flex items-center gap-3 px-5 py-2">
                <span className="w-36 shrink-0 text-sm text-primary tabular-nums">
                  {backupTime(backup.unix_secs)}
                </span>
                <span
                  className="min-w-0 flex-1 truncate text-sm text-secondary"
                  title={backupContents(backup)}
                >
                  {backupContents(backup)}
                </span>
                {backup.reason !== '' && (
                  <span className="shrink-0 rounded-full bg-warning-bg px-2 py-0.5 text-xs font-medium text-warning">
                    {backup.reason}
                  </span>
                )}
                <Button
                  size="sm"
                  variant="secondary"
                  disabled={restoring === backup.filename}
                  onClick={() => void restore(backup)}
                >
                  {restoring === backup.filename ? 'Restauration...' : 'Restaurer'}
                </Button>
              </li>
            ))}
          </ul>
        )}
      </Card>
      <Modal
        open={cleaning !== null}
        onClose={() => setCleaning(null)}
        dismissible={cleaning !== 'working'}
        title="Nettoyer les données"
        size="sm"
      >
        <p className="text-sm text-secondary">
          Cette action supprime définitivement les enseignants, classes, matières, salles, activités,
          contraintes et l'emploi du temps généré. Le nom de l'établissement et la grille horaire
          (jours/heures) sont conservés. Cette action est irréversible.
        </p>
        <div className="mt-6 flex justify-end gap-2">
          <Button variant="secondary" disabled={cleaning === 'working'} onClick={() => setCleaning(null)}>
            Annuler
          </Button>
          <Button variant="danger" disabled={cleaning === 'working'} onClick={() => void clean()}>
            {cleaning === 'working' ? 'Nettoyage...' : 'Nettoyer les données'}
          </Button>
        </div>
      </Modal>
    </div>
  );
}
