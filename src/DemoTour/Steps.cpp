// The tour's areas, in the order it walks them. A new area: a file with its steps
// (e.g. PostListSteps.cpp, declared in DemoTour.h), listed in CMakeLists.txt and added here.
#include "DemoTour/DemoTour.h"

namespace demotour {

QList<Step> AllSteps()
{
    QList<Step> steps;
    steps << PostListSteps() << FlipSteps() << ReadingShareSteps() << ShellSteps() << JourneySteps() << MediaSteps() << MediaClickSteps() << ServiceDataSteps() << FlipModeSteps()
          << ComposeSteps() << SettingsSteps() << InboxProfileSteps() << CommentContextSteps() << KeyboardSteps();
    return steps;
}

} // namespace demotour
