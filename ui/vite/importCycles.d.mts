export function listSourceFiles(root: string): string[];
export function importedSpecifiers(text: string): string[];
export function importGraph(files: string[]): Map<string, string[]>;
export function findCircles(graph: Map<string, string[]>): string[][];
