#pragma once
// How a level is played, as the play controller sets it up at the objective's
// OK: from the route jeep, from the helicopter, under water, or on foot. The
// level's objective record decides it and hands it to the controller.

enum class LevelRole { jeep, heli, under_water, on_foot };
