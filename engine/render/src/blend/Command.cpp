/*
 * Builds commands for whole batches: a pose update takes its id and tag from the first entry, or
 * id -1 when the batch is null or empty, and a highlight command uses id 0.
 */
#include "render/blend/Command.h"

namespace rendering {

Command Command::poseUpdateBatch(const boost::shared_ptr<PoseUpdates>& updates)
{
    Command command;
    command.kind = EType_UpdatePoses;
    command.poseUpdates = updates;
    if (updates && !updates->empty()) {
        const PoseUpdate& first = updates->front();
        command.id = static_cast<std::int32_t>(first.id);
        command.tag = first.tag;
    } else {
        command.id = -1;
    }
    return command;
}

Command Command::highlight(const boost::shared_ptr<HighlightIds>& ids)
{
    Command command;
    command.kind = EType_Highlight;
    command.id = 0;
    command.highlightIds = ids;
    return command;
}

} // namespace rendering
