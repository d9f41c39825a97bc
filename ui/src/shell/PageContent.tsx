import { AttendancePage } from '../followup/AttendancePage';
import { ImportTimetablePage } from '../import/ImportTimetablePage';
import { InvigilationPage } from '../invigilation/InvigilationPage';
import type { Institution } from '../lib/documentTypes';
import { ActivitiesPage } from '../records/activities/ActivitiesPage';
import { ActivityEditor } from '../records/activities/ActivityEditor';
import { ClassesPage } from '../records/classes/ClassesPage';
import { ConstraintsPage } from '../records/constraints/ConstraintsPage';
import { ClassDetailPage } from '../records/detail/ClassDetailPage';
import { RoomDetailPage } from '../records/detail/RoomDetailPage';
import type { TimetableView } from '../records/detail/DetailParts';
import { TeacherDetailPage } from '../records/detail/TeacherDetailPage';
import { RoomsPage } from '../records/rooms/RoomsPage';
import { SettingsPage } from '../records/settings/SettingsPage';
import { SubjectsPage } from '../records/subjects/SubjectsPage';
import { TeachersPage } from '../records/teachers/TeachersPage';
import { EntityTimetable } from '../timetable/grid/EntityTimetable';
import { TimetablePage } from '../timetable/TimetablePage';
import { Dashboard } from './dashboard/Dashboard';
import { EmptyPage } from './EmptyPage';
import { navigateTo, navigationItem, openDetail, type ShellLocation } from './navigation';

/** The detail pages show a record's week with the timetable area's own editable grid. */
const entityTimetable: TimetableView = ({ entityId, kind, entityName }) => (
  <EntityTimetable entityId={entityId} kind={kind} entityName={entityName} />
);

interface PageContentProps {
  institution: Institution;
  location: ShellLocation;
  onLocation: (location: ShellLocation) => void;
}

/** The page of a location; a record's detail when the location names one. */
export function PageContent({ institution, location, onLocation }: PageContentProps) {
  const openTeacher = (id: string) => onLocation(openDetail('teacher', id));
  const openRoom = (id: string) => onLocation(openDetail('room', id));
  const openClass = (id: string) => onLocation(openDetail('class', id));
  switch (location.page) {
    case 'dashboard':
      return <Dashboard onNavigate={(page) => onLocation(navigateTo(page))} onOpenTeacher={openTeacher} />;
    case 'timetable':
      return <TimetablePage ActivityEditor={ActivityEditor} />;
    case 'attendance':
      return <AttendancePage project={institution} />;
    case 'surveillance':
      return <InvigilationPage />;
    case 'settings':
      return <SettingsPage />;
    case 'teachers':
      return location.teacherId !== null ? (
        <TeacherDetailPage
          key={location.teacherId}
          teacherId={location.teacherId}
          timetable={entityTimetable}
          onBack={() => onLocation(navigateTo('teachers'))}
        />
      ) : (
        <TeachersPage onOpenDetail={openTeacher} />
      );
    case 'subjects':
      return <SubjectsPage />;
    case 'rooms':
      return location.roomId !== null ? (
        <RoomDetailPage
          key={location.roomId}
          roomId={location.roomId}
          timetable={entityTimetable}
          onBack={() => onLocation(navigateTo('rooms'))}
        />
      ) : (
        <RoomsPage onOpenDetail={openRoom} />
      );
    case 'classes':
      return location.classId !== null ? (
        <ClassDetailPage
          key={location.classId}
          classId={location.classId}
          timetable={entityTimetable}
          onBack={() => onLocation(navigateTo('classes'))}
        />
      ) : (
        <ClassesPage onOpenDetail={openClass} />
      );
    case 'activities':
      return <ActivitiesPage />;
    case 'constraints':
      return <ConstraintsPage />;
    case 'import-timetable':
      return <ImportTimetablePage />;
    default: {
      const item = navigationItem(location.page);
      return <EmptyPage key={item.id} title={item.label} icon={item.icon} />;
    }
  }
}
