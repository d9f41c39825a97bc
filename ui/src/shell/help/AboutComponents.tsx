import { useEffect, useState } from 'react';

/** One npm package of the built interface, as the build lists it in "notices.json". */
interface BundledPackage {
  name: string;
  version: string;
  license: string;
  /** The package whose prebuilt file carries it. */
  inside?: string;
}

/** The build's list, read once; none where the page was not built (development, tests). */
let listed: Promise<BundledPackage[]> | null = null;
function bundledPackages(): Promise<BundledPackage[]> {
  listed ??= fetch('notices.json')
    .then((response) => (response.ok ? (response.json() as Promise<BundledPackage[]>) : []))
    .catch(() => []);
  return listed;
}

/** "Composants inclus": the libraries compiled into VORNE, with their versions and licences. */
export function AboutComponents() {
  const [packages, setPackages] = useState<BundledPackage[]>([]);
  useEffect(() => {
    let current = true;
    void bundledPackages().then((found) => current && setPackages(found));
    return () => {
      current = false;
    };
  }, []);
  const direct = packages.filter((entry) => entry.inside === undefined);
  if (direct.length === 0) return null;
  // A package two prebuilt files carry (core-js, at two versions) is listed once per copy.
  const components = new Set(packages.map((entry) => entry.name)).size;
  return (
    <section className="mt-2 w-full max-w-xl text-left" aria-label="Composants inclus">
      <h3 className="mb-1 text-sm font-semibold text-primary">Composants inclus</h3>
      <ul className="grid grid-cols-1 gap-x-4 text-sm text-secondary sm:grid-cols-2">
        {direct.map((entry) => (
          <li key={entry.name} className="flex justify-between gap-2 border-b border-line py-1">
            <span className="truncate text-primary">{`${entry.name} ${entry.version}`}</span>
            <span className="shrink-0 text-muted">{entry.license}</span>
          </li>
        ))}
      </ul>
      <p className="mt-2 text-xs text-muted">
        {`Avec les bibliothèques qu'ils embarquent, ${components} composants. Les polices Roboto (Apache-2.0) sont celles des documents PDF. Les notices complètes sont dans /usr/share/doc/vorne/copyright.`}
      </p>
    </section>
  );
}
