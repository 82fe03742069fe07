using System;
using ArdynEngine;

// A library of animation clips; a clip's index is its clip id. Name
// lookups take the first match.
public class lumoSpriteAnimation : MonoBehaviour
{
    public lumoSpriteAnimationClip[] allClips = new lumoSpriteAnimationClip[0];

    public lumoSpriteAnimationClip FindClipByName(string name)
    {
        int id = FindClipIdByName(name);
        return id < 0 ? null : allClips[id];
    }

    // Empty clips cannot be played: they are not found by id.
    public lumoSpriteAnimationClip FindClipById(int id)
    {
        if (id < 0 || id >= allClips.Length || allClips[id].IsEmpty)
            return null;
        return allClips[id];
    }

    public int FindClipIdByName(string name)
    {
        for (int i = 0; i < allClips.Length; ++i)
        {
            if (string.Equals(allClips[i].name, name, StringComparison.Ordinal))
                return i;
        }
        return -1;
    }

    public int FindClipIdByClip(lumoSpriteAnimationClip clip)
    {
        for (int i = 0; i < allClips.Length; ++i)
        {
            if (ReferenceEquals(allClips[i], clip))
                return i;
        }
        return -1;
    }

    public lumoSpriteAnimationClip FirstPlayableClip
    {
        get
        {
            foreach (lumoSpriteAnimationClip clip in allClips)
            {
                if (!clip.IsEmpty && clip.frames[0].collection != null && clip.frames[0].spriteId != -1)
                    return clip;
            }
            return null;
        }
    }
}
