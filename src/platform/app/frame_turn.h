#pragma once
// Between two frames of the game's own loop: the browser takes its turn
// there (draws the page, delivers input and transfers); nothing on a desktop.
namespace plat {

void yieldFrame();

}  // namespace plat
