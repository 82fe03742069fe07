namespace MonoTestScripts
{
// Methods of each shape the method registry tells apart.
public class MethodShapes
{
    public int calls;

    public void Empty()
    {
    }

    public void Count()
    {
        ++calls;
    }

    public bool CountAndAnswer()
    {
        ++calls;
        return calls % 2 == 1;
    }

    public static void StaticEmpty()
    {
    }

    public int Twice(int value)
    {
        return value * 2;
    }

    public void Inherited()
    {
    }
}

public class DerivedShapes : MethodShapes
{
    public void Overloaded(int value)
    {
    }

    public static void Overloaded()
    {
    }
}
}
