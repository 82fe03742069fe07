#pragma once

// What a generation worker does with one request: apply its input changes,
// push the changed inputs into the material's linked engine handle and render
// one image per texture into the request's image map.

struct ProceduralRequest;

// False (with an error naming the material) when the material has no linked
// data or the kit refuses an output; the images made so far stay.
bool GenerateProceduralRequest(ProceduralRequest& request);
