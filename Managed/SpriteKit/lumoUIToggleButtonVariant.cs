// A toggle button kind with one field of its own, kept for the data that
// names it; nothing in the kit reads the field.
public class lumoUIToggleButtonVariant : lumoUIToggleButton
{
    public int variantTag;
}
