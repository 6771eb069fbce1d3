// Reads and writes save files with .NET's own BinaryFormatter.
//   SaveTool write FILE   a record with changed values (and, in the older
//                         version, no epic weapon array)
//   SaveTool read FILE    prints every field as "name=value", one a line
//   SaveTool place FILE CONTRACT LEVEL
//                         a fresh record placed at a contract and global level
//                         (for screenshots of a level with its own contract)
using System;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class SaveTool
{
    static string Text(object v)
    {
        if (v == null) return "null";
        if (v is string) return "\"" + (string)v + "\"";
        if (v is bool) return ((bool)v) ? "true" : "false";
        if (v is float) return ((float)v).ToString("R", CultureInfo.InvariantCulture);
        if (v is Array)
        {
            var sb = new StringBuilder("[");
            var a = (Array)v;
            for (int i = 0; i < a.Length; ++i)
            {
                if (i > 0) sb.Append(",");
                sb.Append(Text(a.GetValue(i)));
            }
            return sb.Append("]").ToString();
        }
        return Convert.ToString(v, CultureInfo.InvariantCulture);
    }

    public static int Main(string[] args)
    {
        var bf = new BinaryFormatter();
        if (args[0] == "write")
        {
            var s = new Save();
            s.money = 12345;
            s.token = 17;
            s.currConstact = 9;
            s.currLevel = 73;
            s.timeToDamageHeroHelp = 0.6f;
            s.musucEnable = false;
            s.sensivity = 3.25f;
            s.keyCount = 2;
            s.keyPicked = "3|level_11,4|level_19";
            s.openSkinPers[3] = 1;
#if OLD_SAVE
            s.openEpicWeapon = null;
#else
            s.lootBoxHeroOpen[1] = "H_3";
            s.currHeroId = "H_3";
#endif
            using (var f = File.Create(args[1])) bf.Serialize(f, s);
            return 0;
        }
        if (args[0] == "place")
        {
            var s = new Save();
            s.currConstact = int.Parse(args[2], CultureInfo.InvariantCulture);
            s.currLevel = int.Parse(args[3], CultureInfo.InvariantCulture);
            using (var f = File.Create(args[1])) bf.Serialize(f, s);
            return 0;
        }
        Save r;
        using (var f = File.OpenRead(args[1])) r = (Save)bf.Deserialize(f);
        foreach (var field in typeof(Save).GetFields(BindingFlags.Public | BindingFlags.Instance))
            Console.WriteLine(field.Name + "=" + Text(field.GetValue(r)));
        return 0;
    }
}
