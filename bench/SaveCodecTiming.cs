// .NET's BinaryFormatter on the record BM_SaveEncode and BM_SaveDecode time
// (bench_save.cpp builds the same one): microseconds per serialize and per
// deserialize through a reused memory stream, the best of several batches.
//   mono SaveCodecTiming.exe [BATCHES]
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class SaveCodecTiming
{
    static Save Played()
    {
        var s = new Save();
        s.money = 123456;
        s.token = 88;
        s.currConstact = 11;
        s.currLevel = 95;
        s.keyPicked = "9|level_27,10|level_35";
        s.HeroData[2] = "H_3,7,2,[open|open|close],[prk_health|prk_hdHunter|close|close|close|close]";
        return s;
    }

    // The best batch's time per call, in microseconds.
    static double Best(int batches, int calls, Action call)
    {
        double best = double.MaxValue;
        for (int b = 0; b < batches; ++b)
        {
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < calls; ++i) call();
            watch.Stop();
            best = Math.Min(best, watch.Elapsed.TotalMilliseconds * 1000.0 / calls);
        }
        return best;
    }

    public static int Main(string[] args)
    {
        int batches = args.Length > 0 ? int.Parse(args[0]) : 10;
        const int calls = 5000;
        var bf = new BinaryFormatter();
        var save = Played();
        var stream = new MemoryStream();
        bf.Serialize(stream, save);
        byte[] bytes = stream.ToArray();
        var input = new MemoryStream(bytes);

        Best(2, calls, () => { stream.SetLength(0); bf.Serialize(stream, save); });  // warm the JIT
        double encode = Best(batches, calls, () => { stream.SetLength(0); bf.Serialize(stream, save); });
        Best(2, calls, () => { input.Position = 0; bf.Deserialize(input); });
        double decode = Best(batches, calls, () => { input.Position = 0; bf.Deserialize(input); });
        Console.WriteLine("BinaryFormatter encode_us={0:F2} decode_us={1:F2} bytes={2}", encode, decode, bytes.Length);
        return 0;
    }
}
