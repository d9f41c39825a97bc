import type { Content } from 'pdfmake/interfaces';

import { pdfLogo } from '../appLogo';
import { brandColor, brandLine } from '../constants';
import type { DocumentHeader } from '../types';

/** The width of an A4 landscape page less two margins of 24. */
export const fullRuleLength = 793;

/** Sizes and spaces of a head, in points. */
export interface HeadLook {
  logo: number;
  logoBelow: number;
  brand: number;
  brandBelow: number;
  school: number;
  subtitle: number;
  person: number;
  title: number;
  titleAbove: number;
  titleBelow: number;
  ruleBelow: number;
}

/** A head's nodes, centred: logo, brand line, school, identity line, person line, title, rule. */
export function headNodes(header: DocumentHeader, look: HeadLook, ruleLength: number): Content[] {
  const nodes: Content[] = [
    {
      image: pdfLogo,
      width: look.logo,
      height: look.logo,
      alignment: 'center',
      margin: [0, 0, 0, look.logoBelow],
    },
    {
      text: brandLine,
      fontSize: look.brand,
      bold: true,
      color: brandColor,
      characterSpacing: 1,
      alignment: 'center',
      margin: [0, 0, 0, look.brandBelow],
    },
    { text: header.schoolName, fontSize: look.school, bold: true, alignment: 'center' },
    {
      text: header.subtitle,
      fontSize: look.subtitle,
      color: '#444444',
      alignment: 'center',
      margin: [0, 2, 0, 0],
    },
  ];
  if (header.personLine) {
    nodes.push({
      text: header.personLine,
      fontSize: look.person,
      bold: true,
      color: '#222222',
      alignment: 'center',
      margin: [0, 2, 0, 0],
    });
  }
  nodes.push(
    {
      text: header.title,
      fontSize: look.title,
      bold: true,
      alignment: 'center',
      margin: [0, look.titleAbove, 0, look.titleBelow],
    },
    {
      canvas: [{ type: 'line', x1: 0, y1: 0, x2: ruleLength, y2: 0, lineWidth: 1.5, lineColor: brandColor }],
      alignment: 'center',
      margin: [0, 0, 0, look.ruleBelow],
    },
  );
  return nodes;
}

/**
 * A document's head at a scale. It shrinks with the grid but never below 0.75, so the school
 * stays readable when a crowded timetable goes down to 0.5; the rule keeps its length.
 */
export function documentHeaderPdf(header: DocumentHeader, scale = 1, ruleLength = fullRuleLength): Content[] {
  const r = Math.max(0.75, scale);
  return headNodes(
    header,
    {
      logo: 20 * r,
      logoBelow: 3,
      brand: 8 * r,
      brandBelow: 4,
      school: 15 * r,
      subtitle: 9.5 * r,
      person: 10 * r,
      title: 13 * r,
      titleAbove: 10 * r,
      titleBelow: 6 * r,
      ruleBelow: 10 * r,
    },
    ruleLength,
  );
}
