/**
 * The web view's own yes/no box. In the desktop window WebKitGTK draws its default box over the
 * page (the host sets no handler of its own) and returns the user's answer; the browser shows its
 * own. The page waits on the user in both without a dialog of ours.
 */
export function confirmBox(message: string): boolean {
  return window.confirm(message);
}
