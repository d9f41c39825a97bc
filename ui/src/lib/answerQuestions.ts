import { onTestFinished, vi } from 'vitest';

import { questionStore, type PendingQuestion } from './confirmBox';

/**
 * For tests: answers each question the page asks through `confirmBox` with what the returned mock
 * gives for its message (no answer set: « Annuler »). The mock records the messages asked, in order.
 */
export function answerQuestions() {
  const answer = vi.fn<(message: string) => boolean | undefined>();
  const answered = new Set<PendingQuestion>();
  const unsubscribe = questionStore.subscribe(({ queue }) => {
    const question = queue[0];
    if (question === undefined || answered.has(question)) return;
    answered.add(question);
    question.answer(answer(question.message) === true);
  });
  onTestFinished(() => {
    unsubscribe();
    questionStore.setState({ queue: [] });
  });
  return answer;
}
