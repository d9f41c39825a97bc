/** What keeps a form from being saved, each line naming its field; empty until the user tries to save. */
export function FormProblems({ problems }: { problems: readonly string[] }) {
  if (problems.length === 0) return null;
  return (
    <ul role="alert" className="mr-auto min-w-0 flex-1 space-y-0.5 text-sm text-critical">
      {problems.map((problem) => (
        <li key={problem}>{problem}</li>
      ))}
    </ul>
  );
}
