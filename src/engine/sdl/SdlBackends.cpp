// The SDL2 backends of the platform layer: window, off-screen renderer, audio device and input.
namespace engine::sdl {}
