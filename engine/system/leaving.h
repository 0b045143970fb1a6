// Whether the work running now belongs to a scene that is being left. The director says so
// around each piece of scene work it runs (engine/core/director.h); the audio facade and the
// host calls ask, so that such work starts no new sound and no host call. What it started
// before may finish, or be stopped.
#pragma once

namespace engine {

bool leaving_scene_at_work();
void set_leaving_scene_at_work(bool on);

}  // namespace engine
