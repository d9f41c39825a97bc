/** "3 créneaux autorisés · 2 classes": the allowed slots, and the sets on that vacation when there are any. */
export function vacationSummary(slotCount: number, setCount: number): string {
  const plural = slotCount > 1;
  const slots = `${slotCount} créneau${plural ? 'x' : ''} autorisé${plural ? 's' : ''}`;
  return setCount > 0 ? `${slots} · ${setCount} classe${setCount > 1 ? 's' : ''}` : slots;
}
