// Shared by the interface build (bundledPackages.ts) and scripts/fetch-bundled-notices.mjs, which
// runs in plain Node: both read the sources of a prebuilt file's source map.

/**
 * Where a source of a prebuilt file's map lies: the copy of the package it belongs to, as its path
 * under the node_modules its makers built it from ("asn1.js/node_modules/bn.js": a package can be
 * there twice, at two versions), and the file within that package; null outside node_modules.
 */
export function copyOfSource(source) {
  const at = source.indexOf('node_modules/');
  if (at < 0) return null;
  const parts = source.slice(at + 'node_modules/'.length).split('/');
  const names = [];
  let index = 0;
  for (;;) {
    const width = parts[index].startsWith('@') ? 2 : 1;
    names.push(parts.slice(index, index + width).join('/'));
    index += width;
    if (parts[index] !== 'node_modules') break;
    index += 1;
  }
  return { copy: names.join('/node_modules/'), file: parts.slice(index).join('/') };
}
