import { CircleQuestionMark, Info, Search, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';

import { appLogo } from '../../documents/appLogo';
import { Modal } from '../../kit/Modal';
import { appVersion } from '../../lib/host/window';
import { AboutComponents } from './AboutComponents';
import {
  allCategories,
  filterHelpArticles,
  helpArticles,
  helpCategories,
  type HelpArticle,
  type HelpCategory,
} from './helpArticles';

type CategoryChoice = HelpCategory | typeof allCategories;

const hint =
  "Choisissez un sujet à gauche, ou recherchez une question — chaque réponse commence par l'essentiel, puis se détaille juste en dessous.";

function AboutPanel({ version }: { version: string }) {
  return (
    <div className="flex flex-col items-center gap-2 py-6 text-center" data-testid="help-about">
      <img src={appLogo} alt="VORNE" width={64} height={64} />
      <div className="text-xl font-bold text-primary">VORNE</div>
      <div className="text-sm text-secondary">Logiciel d'Emploi du Temps et de Suivi Académique</div>
      <div className="text-sm font-medium text-accent">{`Version ${version === '' ? '…' : version} — Suite BRANTEX`}</div>
      <p className="max-w-xl text-sm text-secondary">
        VORNE génère et gère l'emploi du temps, le suivi des absences et les rapports d'un établissement
        scolaire (CEM, Lycée) adapté au Sénégal. VORNE fait partie de la suite BRANTEX, un ensemble d'outils
        de pilotage pour les établissements scolaires.
      </p>
      <AboutComponents />
    </div>
  );
}

function ArticleView({ article }: { article: HelpArticle }) {
  return (
    <article className="space-y-3" data-testid="help-article">
      <div className="text-xs font-medium text-accent">{article.category}</div>
      <h3 className="text-lg font-semibold text-primary">{article.title}</h3>
      <p className="text-sm text-primary">{article.summary}</p>
      <hr className="border-line" />
      <h4 className="text-sm font-semibold text-primary">En détail</h4>
      <ul className="space-y-2">
        {article.details.map((detail) => (
          <li key={detail} className="flex gap-2 text-sm text-secondary">
            <span className="text-accent" aria-hidden="true">
              •
            </span>
            <span>{detail}</span>
          </li>
        ))}
      </ul>
    </article>
  );
}

/** The help button of the top bar and its dialog; F1 toggles it from anywhere. */
export function HelpCentre() {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const [category, setCategory] = useState<CategoryChoice>(allCategories);
  const [selectedId, setSelectedId] = useState<string | null>(null);
  const [aboutShown, setAboutShown] = useState(true);
  const [version, setVersion] = useState('');
  const searchField = useRef<HTMLInputElement>(null);

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'F1') {
        // Kept from the page and from the browser's own help.
        event.preventDefault();
        event.stopPropagation();
        setOpen((current) => !current);
      } else if (event.key === 'Escape') {
        setOpen(false);
      }
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  // The version is asked at each opening; a failure leaves it empty.
  useEffect(() => {
    if (!open) return;
    let current = true;
    appVersion().then(
      (answer) => current && setVersion(typeof answer === 'string' ? answer : ''),
      () => current && setVersion(''),
    );
    searchField.current?.focus();
    return () => {
      current = false;
    };
  }, [open]);

  const listed = filterHelpArticles(helpArticles, query, category);
  const selected = listed.find((article) => article.id === selectedId) ?? null;

  return (
    <>
      <button
        type="button"
        onClick={() => setOpen(true)}
        title="Aide (F1)"
        aria-label="Aide (F1)"
        className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg transition-colors hover:bg-surface-2"
      >
        <CircleQuestionMark size={18} style={{ color: 'var(--text-muted)' }} aria-hidden="true" />
      </button>
      <Modal
        open={open}
        onClose={() => setOpen(false)}
        title="Aide VORNE"
        size="full"
        icon={CircleQuestionMark}
        accent="#1c5cab"
      >
        <div className="space-y-3">
          <div className="flex flex-wrap items-center gap-3">
            <div className="relative w-full max-w-[24rem] min-w-[220px] flex-1">
              <Search
                size={14}
                className="absolute top-1/2 left-3 -translate-y-1/2 text-muted"
                aria-hidden="true"
              />
              <input
                ref={searchField}
                value={query}
                onChange={(event) => {
                  setQuery(event.target.value);
                  setAboutShown(false);
                }}
                placeholder="Poser une question, ex: comment scinder un cours ?"
                aria-label="Rechercher dans l'aide"
                className="h-9 w-full rounded-lg border border-line bg-surface-2 pr-8 pl-8 text-sm text-primary outline-none focus:border-accent"
              />
              {query !== '' && (
                <button
                  type="button"
                  onClick={() => setQuery('')}
                  title="Effacer"
                  aria-label="Effacer"
                  className="absolute top-1/2 right-2 -translate-y-1/2 text-muted hover:text-primary"
                >
                  <X size={14} aria-hidden="true" />
                </button>
              )}
            </div>
            <button
              type="button"
              onClick={() => {
                setAboutShown(true);
                setSelectedId(null);
              }}
              className={`inline-flex h-9 items-center gap-2 rounded-lg border border-line px-3 text-sm ${aboutShown ? 'text-accent' : 'text-secondary'}`}
            >
              <Info size={15} aria-hidden="true" />À propos
            </button>
          </div>
          <div className="flex flex-wrap gap-2">
            {([allCategories, ...helpCategories] as CategoryChoice[]).map((choice) => (
              <button
                key={choice}
                type="button"
                onClick={() => setCategory(choice)}
                aria-pressed={choice === category}
                className={`rounded-full border px-3 py-1 text-xs ${choice === category ? 'border-accent bg-accent text-white' : 'border-line text-secondary hover:bg-surface-2'}`}
              >
                {choice}
              </button>
            ))}
          </div>
          {/* Side by side from medium screens; stacked below, both must show without scrolling the dialog. */}
          <div className="flex flex-col gap-4 md:flex-row">
            <ul
              className="h-[22vh] shrink-0 overflow-y-auto rounded-xl border border-line md:h-[62vh] md:w-[280px]"
              aria-label="Sujets"
            >
              {listed.length === 0 ? (
                <li className="p-3 text-sm whitespace-pre-wrap text-muted">{`Aucun sujet ne correspond à « ${query} ».`}</li>
              ) : (
                listed.map((article) => (
                  <li key={article.id}>
                    <button
                      type="button"
                      onClick={() => {
                        setSelectedId(article.id);
                        setAboutShown(false);
                      }}
                      className={`block w-full px-3 py-2 text-left hover:bg-surface-2 ${!aboutShown && article.id === selectedId ? 'bg-accent/10' : ''}`}
                    >
                      <span className="block truncate text-sm text-primary">{article.title}</span>
                      <span className="block text-xs text-muted">{article.category}</span>
                    </button>
                  </li>
                ))
              )}
            </ul>
            <div className="h-[38vh] min-w-0 flex-1 overflow-y-auto rounded-xl border border-line p-5 md:h-[62vh]">
              {aboutShown ? (
                <AboutPanel version={version} />
              ) : selected ? (
                <ArticleView article={selected} />
              ) : (
                <p className="text-sm text-muted">{hint}</p>
              )}
            </div>
          </div>
        </div>
      </Modal>
    </>
  );
}
