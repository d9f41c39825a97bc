import { HelpCircle, TriangleAlert } from 'lucide-react';
import { useEffect, useRef } from 'react';

import { Button } from '../kit/Button';
import { Modal } from '../kit/Modal';
import { questionStore } from '../lib/confirmBox';

/** Shows the question asked through `confirmBox`, one at a time; closing it answers « Annuler ». */
export function QuestionDialog() {
  const question = questionStore((s) => s.queue[0]);
  const footerRef = useRef<HTMLDivElement>(null);

  // The action's button takes the focus, as a native box gives it: Enter goes on, Escape cancels.
  useEffect(() => {
    if (question === undefined) return;
    footerRef.current?.querySelector<HTMLButtonElement>('button:last-of-type')?.focus();
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') question.answer(false);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [question]);

  if (question === undefined) return null;
  return (
    <Modal
      open
      size="sm"
      title={question.title}
      icon={question.danger ? TriangleAlert : HelpCircle}
      accent={question.danger ? 'var(--critical)' : undefined}
      onClose={() => question.answer(false)}
      footer={
        <div ref={footerRef} className="flex gap-2">
          <Button variant="secondary" onClick={() => question.answer(false)}>
            Annuler
          </Button>
          <Button variant={question.danger ? 'danger' : 'primary'} onClick={() => question.answer(true)}>
            {question.confirmLabel}
          </Button>
        </div>
      }
    >
      <p className="whitespace-pre-line text-sm text-secondary">{question.message}</p>
    </Modal>
  );
}
