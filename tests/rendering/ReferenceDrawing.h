#pragma once
// The renderer's particle pass, fire glow and lensing as they were before their faster paths: a copy kept by the
// tests as the oracle that the faster drawing must match pixel for pixel.
class Renderer;

struct ReferenceDrawing
{
    // Renderer::RenderFrame with the old particle pass, fire glow and lensing in place of the current ones.
    static void RenderFrame(Renderer &ren);
    static void RenderParticles(Renderer &ren);
    static void RenderFire(Renderer &ren);
    static void RenderLensing(Renderer &ren);
};
