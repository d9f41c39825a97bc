import JSZip from 'jszip';

/** A cell: its text (lines become paragraphs), its horizontal span, and whether it continues the cell above. */
export type WordCell = string | { text?: string; span?: number; merge?: 'restart' | 'continue' };

export type WordBlock = { paragraph: string } | { table: WordCell[][] };

const escapeXml = (text: string) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

function cellXml(cell: WordCell): string {
  const { text = '', span, merge } = typeof cell === 'string' ? { text: cell } : cell;
  const properties = [
    span !== undefined ? `<w:gridSpan w:val="${span}"/>` : '',
    merge === 'restart' ? '<w:vMerge w:val="restart"/>' : merge === 'continue' ? '<w:vMerge/>' : '',
  ].join('');
  const paragraphs = (text === '' ? [''] : text.split('\n'))
    .map((line) => `<w:p><w:r><w:t xml:space="preserve">${escapeXml(line)}</w:t></w:r></w:p>`)
    .join('');
  return `<w:tc>${properties ? `<w:tcPr>${properties}</w:tcPr>` : ''}${paragraphs}</w:tc>`;
}

/** The document part of a .docx holding the given paragraphs and tables, in order. */
export function documentXml(blocks: WordBlock[]): string {
  const body = blocks
    .map((block) =>
      'paragraph' in block
        ? `<w:p><w:r><w:t>${escapeXml(block.paragraph)}</w:t></w:r></w:p>`
        : `<w:tbl>${block.table.map((row) => `<w:tr>${row.map(cellXml).join('')}</w:tr>`).join('')}</w:tbl>`,
    )
    .join('');
  return `<?xml version="1.0" encoding="UTF-8" standalone="yes"?><w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>${body}</w:body></w:document>`;
}

/** A .docx archive, zipped as Word does, with the given document part. */
export async function wordDocument(blocks: WordBlock[] | string): Promise<Uint8Array> {
  const zip = new JSZip();
  zip.file(
    '[Content_Types].xml',
    '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
  );
  zip.file('word/document.xml', typeof blocks === 'string' ? blocks : documentXml(blocks));
  return zip.generateAsync({ type: 'uint8array' });
}
