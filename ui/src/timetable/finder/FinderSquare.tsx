import type { FinderSquareLook } from './finderSquares';

interface FinderSquareProps {
  square: FinderSquareLook;
  onChoose: () => void;
}

const looks = {
  free: 'border border-green-400 bg-green-50 dark:bg-green-950',
  busy: '',
  unavailable: 'bg-[repeating-linear-gradient(45deg,transparent_0_2px,rgba(100,116,139,0.6)_2px_3px)]',
};

/**
 * One period of one entity: free, busy in its first session's colour, or hatched. A row's squares
 * are plain boxes in a grid inside one table cell, lined up with the heading's columns, rather
 * than a cell each: a large school's table holds thousands of squares, and table cells cost
 * several times more to lay out.
 */
export function FinderSquare({ square, onChoose }: FinderSquareProps) {
  return (
    <span
      className={`my-0.5 size-3.5 cursor-pointer justify-self-center rounded-sm ${looks[square.state]}`}
      style={square.colour ? { backgroundColor: square.colour } : undefined}
      onClick={onChoose}
      title={square.title}
    />
  );
}
