import { Building2 } from 'lucide-react';
import { useEffect, useState } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { commandClient } from '../../lib/commandClient';
import type { InstitutionInfo, SchoolType } from '../../lib/documentTypes';
import { schoolYearProblem } from '../../lib/schoolYearRule';
import { changeFailed, send } from '../shared/actions';
import { useProject } from '../shared/useProject';
import { FlashLine, useFlash } from './useFlash';

export const schoolTypeLabels: Record<SchoolType, string> = {
  Cem: 'CEM (Collège)',
  Lycee: 'Lycée',
  Mixte: 'CEM et Lycée (établissement mixte)',
};

type TextKey = Exclude<keyof InstitutionInfo, 'school_type'>;

const textFields: { key: TextKey; label: string; placeholder?: string }[] = [
  { key: 'address', label: 'Adresse', placeholder: 'Ex: Rue 10, Dakar' },
  { key: 'region', label: 'Région', placeholder: 'Ex: Dakar' },
  { key: 'academie', label: 'Académie (IA)', placeholder: 'Ex: IA de Dakar' },
  { key: 'ief', label: 'IEF', placeholder: 'Ex: IEF Dakar-Plateau' },
  { key: 'director_name', label: 'Nom du proviseur / principal' },
  { key: 'school_year', label: 'Année scolaire', placeholder: 'Ex: 2026-2027' },
  { key: 'phone', label: 'Téléphone', placeholder: 'Ex: 77 000 00 00' },
  { key: 'email', label: 'Email', placeholder: 'Ex: contact@lycee-exemple.sn' },
];

/** "Identité de l'établissement": read from the project once, the name also when it changes. */
export function IdentityCard() {
  const { project } = useProject();
  const [name, setName] = useState(project.name);
  const [info, setInfo] = useState<InstitutionInfo>(project.info);
  const [flash, showFlash] = useFlash();
  useEffect(() => setName(project.name), [project.name]);

  const yearProblem = schoolYearProblem(info.school_year.trim());

  const save = async () => {
    if (yearProblem !== null) return;
    const trimmed = Object.fromEntries(
      Object.entries(info).map(([key, value]) => [key, typeof value === 'string' ? value.trim() : value]),
    ) as unknown as InstitutionInfo;
    if (await send(() => commandClient.setInstitutionInfo(name.trim(), trimmed), changeFailed)) {
      showFlash('Informations enregistrées.');
    }
  };

  return (
    <Card title="Identité de l'établissement" icon={Building2} accent="#52525b">
      <div className="grid grid-cols-1 gap-4 p-5 md:grid-cols-2">
        <TextField
          label="Nom de l'établissement"
          value={name}
          onChange={setName}
          placeholder="Ex: Lycée Seydina Limamou Laye"
        />
        <SelectField
          label="Type d'établissement"
          value={info.school_type}
          onChange={(value) => setInfo({ ...info, school_type: value as SchoolType })}
          options={(Object.keys(schoolTypeLabels) as SchoolType[]).map((type) => ({
            value: type,
            label: schoolTypeLabels[type],
          }))}
        />
        {textFields.map((field) =>
          field.key === 'school_year' ? (
            // The year names the file it is stored in: the field says at once what it cannot hold.
            <div key={field.key} className="min-w-0">
              <TextField
                label={field.label}
                value={info.school_year}
                onChange={(text) => setInfo({ ...info, school_year: text })}
                placeholder={field.placeholder}
              />
              {yearProblem !== null && (
                <p role="alert" className="mt-1 text-xs text-critical">
                  {yearProblem}
                </p>
              )}
            </div>
          ) : (
            <TextField
              key={field.key}
              label={field.label}
              value={info[field.key]}
              onChange={(text) => setInfo({ ...info, [field.key]: text })}
              placeholder={field.placeholder}
            />
          ),
        )}
      </div>
      <div className="flex items-center justify-end gap-4 border-t border-line px-5 py-4">
        <FlashLine text={flash} />
        <Button disabled={yearProblem !== null} onClick={() => void save()}>
          Enregistrer
        </Button>
      </div>
    </Card>
  );
}
