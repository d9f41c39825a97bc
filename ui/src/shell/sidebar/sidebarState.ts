const collapsedKey = 'tmxapp-sidebar-collapsed';

export function readSidebarCollapsed(): boolean {
  return localStorage.getItem(collapsedKey) === '1';
}

export function storeSidebarCollapsed(collapsed: boolean): void {
  localStorage.setItem(collapsedKey, collapsed ? '1' : '0');
}
