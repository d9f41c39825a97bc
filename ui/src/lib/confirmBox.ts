/**
 * The web view's own yes/no box. The desktop window answers it with a native GTK dialog and the
 * browser with its own, so the page waits on the user in both without a dialog of ours.
 */
export function confirmBox(message: string): boolean {
  return window.confirm(message);
}
